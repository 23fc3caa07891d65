#pragma once

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "icu_lua/position.h"

namespace qel::icu_lua {

// Borrowed UTF-8, read by code points; each ill-formed sequence reads as U+FFFD.
//
// Scripts count UTF-16 code units here too, so they can name the place between the two halves of
// a supplementary character. A position is therefore a byte offset times two, plus one for such a
// place, whose offset is that of the character's first byte.
class Utf8Text {
 public:
  using Char = char;
  using View = std::string_view;

  explicit Utf8Text(View bytes) : bytes_(bytes) {}

  Position end() const { return positionAt(size()); }

  // Between two halves this gives the whole code point.
  Step next(Position at) const {
    int32_t offset = offsetOf(at);
    if (offset == size()) return {kEndOfText, at};
    UChar32 codePoint = 0;
    U8_NEXT_OR_FFFD(data(), offset, size(), codePoint);
    return {codePoint, positionAt(offset)};
  }

  // `at` is not the start. Between two halves this gives the lead surrogate.
  Step previous(Position at) const;

  // The end, if there is no such character. No sequence, however ill-formed, holds an ASCII byte.
  Position findAscii(char wanted, Position from) const {
    return positionAt(std::min(bytes_.find(wanted, offsetOf(from)), bytes_.size()));
  }

  // Both stop at the other end of the text. These and unitsIn() take time linear in the distance.
  Position fromStart(int64_t units) const;
  Position fromEnd(int64_t units) const;

  int32_t unitsIn(Range range) const;
  View slice(Range range) const {
    return bytes_.substr(offsetOf(range.start), offsetOf(range.end) - offsetOf(range.start));
  }

  // The range as UTF-16. A character that its end splits is included whole.
  std::u16string codeUnits(Range range) const;

 private:
  static Position positionAt(size_t offset) { return static_cast<Position>(offset * 2); }
  static int32_t offsetOf(Position at) { return static_cast<int32_t>(at / 2); }
  static bool isBetweenHalves(Position at) { return at % 2 != 0; }

  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }
  int32_t size() const { return static_cast<int32_t>(bytes_.size()); }

  View bytes_;
};

// Surrogate values are written like any other.
void appendUtf8(std::string& out, UChar32 codePoint);

}  // namespace qel::icu_lua
