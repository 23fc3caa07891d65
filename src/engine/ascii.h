// Byte tests for protocols and markup. Unlike <cctype>, they do not follow the host's locale.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace qel {

constexpr bool isAsciiBlank(char c) { return c == ' ' || c == '\t'; }
// The range from '\t' to '\r' is 9 to 13: tab, line feed, vertical tab, form feed and carriage
// return.
constexpr bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of multi-byte UTF-8 characters come back unchanged. 'Q' is 81, and 81 - 65 + 97 = 113 is
// 'q'.
constexpr char toAsciiLower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
constexpr bool isAsciiLetter(char c) { return toAsciiLower(c) >= 'a' && toAsciiLower(c) <= 'z'; }

inline std::string asciiLowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = toAsciiLower(c);
  return lowered;
}

constexpr bool equalsNoCase(std::string_view a, std::string_view b) {
  // Both ends are given, so texts of different lengths are unequal and neither is read past its
  // end.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return toAsciiLower(x) == toAsciiLower(y); });
}

constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix is simply unequal.
  return equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// The answer points into the caller's characters and must not outlive them.
constexpr std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace qel
