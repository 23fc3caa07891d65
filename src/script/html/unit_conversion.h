// Between the bytes of a page and the tokenizer's 16-bit units.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "htmlparse/units.h"

namespace qel {

// Bytes from 0x80 become units from 0xFF80, whatever the signedness of char.
constexpr char16_t toUnit(char byte) {
  return static_cast<char16_t>(static_cast<signed char>(byte));
}

// Undoes toUnit.
inline void appendAsBytes(std::u16string_view units, std::string& bytes) {
  const size_t start = bytes.size();
  bytes.resize(start + units.size());
  std::transform(units.begin(), units.end(), bytes.data() + start,
                 [](char16_t unit) { return static_cast<char>(unit); });
}

// Makes tag and attribute names into lower-case bytes. A result lasts until the next call.
class TruncatingWcharTagToCharConv {
 public:
  std::string_view operator()(std::u16string_view name) {
    bytes_.clear();
    for (const char16_t unit : name) {
      bytes_.push_back(static_cast<char>(std::min(ap::toLower(unit), kLargestByte)));
    }
    return bytes_;
  }

 private:
  static constexpr char16_t kLargestByte = 0xFF;

  std::string bytes_;
};

}  // namespace qel
