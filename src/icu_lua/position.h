// Places in a text. `Utf8Text` and `Utf16Text` offer the same operations on them, so that one
// matcher and one rule for substrings serve both. Scripts never see a position, only an index:
// the number of UTF-16 code units in front of it.
#pragma once

#include <unicode/umachine.h>

#include <algorithm>
#include <cstdint>

namespace qel::icu_lua {

// 0 is the start of a text, and a later place has a greater value.
using Position = uint32_t;

constexpr UChar32 kEndOfText = U_SENTINEL;
constexpr UChar32 kAsciiLimit = 0x80;

// A code point, and the position on its other side.
struct Step {
  UChar32 codePoint;
  Position to;
};

struct Range {
  Position start;
  Position end;
};

// Where the unit that a script numbers `first` begins. Negative numbers count from the end.
template <class Text>
Position startOf(const Text& text, int64_t first) {
  return first < 0 ? text.fromEnd(-first) : text.fromStart(std::max<int64_t>(first - 1, 0));
}

// Where the unit that a script numbers `last` ends.
template <class Text>
Position endOf(const Text& text, int64_t last) {
  return last < 0 ? text.fromEnd(-last - 1) : text.fromStart(last);
}

template <class Text>
typename Text::View substring(const Text& text, int64_t first, int64_t last) {
  const Position start = startOf(text, first);
  return text.slice({start, std::max(start, endOf(text, last))});
}

}  // namespace qel::icu_lua
