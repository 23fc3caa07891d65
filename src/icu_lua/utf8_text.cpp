#include "icu_lua/utf8_text.h"

#include <unicode/utf16.h>

#include <cstring>

namespace qel::icu_lua {
namespace {

// Most of a page is ASCII markup, where a byte is a code unit, so counting goes a word at a time.
constexpr int32_t kWordBytes = sizeof(uint64_t);
constexpr uint64_t kHighBits = 0x8080808080808080;

bool isAsciiWord(const uint8_t* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, kWordBytes);
  return (word & kHighBits) == 0;
}

}  // namespace

Step Utf8Text::previous(Position at) const {
  if (isBetweenHalves(at)) return {U16_LEAD(next(at).codePoint), at - 1};
  int32_t offset = offsetOf(at);
  UChar32 codePoint = 0;
  U8_PREV_OR_FFFD(data(), 0, offset, codePoint);
  return {codePoint, positionAt(offset)};
}

Position Utf8Text::fromStart(int64_t units) const {
  Position at = 0;
  while (units > 0 && at != end()) {
    const int32_t offset = offsetOf(at);
    if (units >= kWordBytes && size() - offset >= kWordBytes && isAsciiWord(data() + offset)) {
      at = positionAt(offset + kWordBytes);
      units -= kWordBytes;
      continue;
    }
    const Step step = next(at);
    units -= U16_LENGTH(step.codePoint);
    at = units < 0 ? at + 1 : step.to;
  }
  return at;
}

Position Utf8Text::fromEnd(int64_t units) const {
  Position at = end();
  while (units > 0 && at != 0) {
    const Step step = previous(at);
    units -= U16_LENGTH(step.codePoint);
    at = units < 0 ? step.to + 1 : step.to;
  }
  return at;
}

int32_t Utf8Text::unitsIn(Range range) const {
  int32_t units = isBetweenHalves(range.end) - isBetweenHalves(range.start);
  const int32_t limit = offsetOf(range.end);
  for (int32_t offset = offsetOf(range.start); offset < limit;) {
    if (limit - offset >= kWordBytes && isAsciiWord(data() + offset)) {
      offset += kWordBytes;
      units += kWordBytes;
      continue;
    }
    const Step step = next(positionAt(offset));
    offset = offsetOf(step.to);
    units += U16_LENGTH(step.codePoint);
  }
  return units;
}

std::u16string Utf8Text::codeUnits(Range range) const {
  const Position limit = isBetweenHalves(range.end) ? next(range.end).to : range.end;
  std::u16string units;
  for (Position at = range.start; at < limit;) {
    const Step step = next(at);
    if (U_IS_BMP(step.codePoint)) {
      units += static_cast<char16_t>(step.codePoint);
    } else {
      if (!isBetweenHalves(at)) units += U16_LEAD(step.codePoint);
      units += U16_TRAIL(step.codePoint);
    }
    at = step.to;
  }
  return units;
}

void appendUtf8(std::string& out, UChar32 codePoint) {
  char bytes[U8_MAX_LENGTH];
  size_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, codePoint);
  out.append(bytes, length);
}

}  // namespace qel::icu_lua
