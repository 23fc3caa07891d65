#pragma once

#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "icu_lua/position.h"

namespace qel::icu_lua {

// Borrowed UTF-16, read by code points. A position is the index of a code unit, and a surrogate
// without its partner reads as itself.
class Utf16Text {
 public:
  using Char = char16_t;
  using View = std::u16string_view;

  explicit Utf16Text(View units) : units_(units) {}

  Position end() const { return static_cast<Position>(units_.size()); }

  // Between the halves of a pair this gives the whole code point.
  Step next(Position at) const {
    if (at == end()) return {kEndOfText, at};
    if (!U16_IS_SURROGATE(units_[at])) return {units_[at], at + 1};
    UChar32 codePoint = 0;
    U16_GET(units_, 0, at, end(), codePoint);
    U16_FWD_1(units_, at, end());
    return {codePoint, at};
  }

  // `at` is not the start.
  Step previous(Position at) const {
    UChar32 codePoint = 0;
    U16_PREV(units_, 0, at, codePoint);
    return {codePoint, at};
  }

  // The end, if there is no such character.
  Position findAscii(char wanted, Position from) const {
    return static_cast<Position>(std::min(units_.find(wanted, from), units_.size()));
  }

  // Both stop at the other end of the text.
  Position fromStart(int64_t units) const { return std::min<int64_t>(units, end()); }
  Position fromEnd(int64_t units) const { return end() - fromStart(units); }

  int32_t unitsIn(Range range) const { return range.end - range.start; }
  View slice(Range range) const { return units_.substr(range.start, range.end - range.start); }

 private:
  View units_;
};

}  // namespace qel::icu_lua
