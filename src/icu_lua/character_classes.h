// The classes that a pattern names with a letter. An upper-case letter names the complement, and
// a character that names no class stands for itself. kEndOfText is only in the complements.
#pragma once

#include <unicode/uchar.h>

namespace qel::icu_lua {

constexpr bool isCodePoint(UChar32 c) { return c >= 0 && c <= UCHAR_MAX_VALUE; }
constexpr bool isDigit(UChar32 c) { return c >= '0' && c <= '9'; }

// %x: as in the C locale, whatever locale the host has set.
bool matchesPlainClass(UChar32 c, UChar32 letter);

// %!x: by Unicode properties.
bool matchesUnicodeClass(UChar32 c, UChar32 letter);

}  // namespace qel::icu_lua
