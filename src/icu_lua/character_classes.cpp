/*
 * Decides whether a code point belongs to the class that a letter names, once by fixed ASCII
 * ranges and once by ICU's properties. Both entry points run through one template, which folds the
 * letter to lower case, asks the chosen table and applies the complement. A table answers nullopt
 * for a letter without a class.
 */
#include "icu_lua/character_classes.h"

#include <optional>

namespace qel::icu_lua {
namespace {

constexpr UChar32 kDelete = 0x7F;

constexpr bool isLower(UChar32 c) { return c >= 'a' && c <= 'z'; }
constexpr bool isUpper(UChar32 c) { return c >= 'A' && c <= 'Z'; }
constexpr UChar32 toLower(UChar32 c) { return isUpper(c) ? c - 'A' + 'a' : c; }
constexpr bool isAlphanumeric(UChar32 c) { return isLower(toLower(c)) || isDigit(c); }

std::optional<bool> inPlainClass(UChar32 c, UChar32 letter) {
  switch (letter) {
    case 'a': return isLower(toLower(c));
    // The lower bound keeps negative values out of the control characters.
    case 'c': return (c >= 0 && c < ' ') || c == kDelete;
    case 'd': return isDigit(c);
    case 'l': return isLower(c);
    case 'p': return c > ' ' && c < kDelete && !isAlphanumeric(c);
    case 's': return c == ' ' || (c >= '\t' && c <= '\r');
    case 'u': return isUpper(c);
    case 'w': return isAlphanumeric(c);
    case 'x': return isDigit(c) || (toLower(c) >= 'a' && toLower(c) <= 'f');
    case 'z': return c == 0;
    default: return std::nullopt;
  }
}

std::optional<bool> inUnicodeClass(UChar32 c, UChar32 letter) {
  switch (letter) {
    case 'a': return u_isalpha(c);
    case 'c': return u_iscntrl(c);
    case 'd': return u_isdigit(c);
    case 'l': return u_islower(c);
    case 'p': return u_ispunct(c);
    case 's': return u_isspace(c);
    case 'u': return u_isupper(c);
    case 'w': return u_isalnum(c);
    case 'x': return u_isxdigit(c);
    case 'z': return c == 0;
    default: return std::nullopt;
  }
}

// For 'D' and the character '7' the table says true, and the upper-case letter turns that into
// false. 'B' names no class, so it is compared unfolded and matches 'B' but not 'b'.
template <auto InClass>
bool matchesClass(UChar32 c, UChar32 letter) {
  const std::optional<bool> member = InClass(c, toLower(letter));
  return member ? *member != isUpper(letter) : c == letter;
}

}  // namespace

bool matchesPlainClass(UChar32 c, UChar32 letter) { return matchesClass<inPlainClass>(c, letter); }

bool matchesUnicodeClass(UChar32 c, UChar32 letter) {
  return matchesClass<inUnicodeClass>(c, letter);
}

}  // namespace qel::icu_lua
