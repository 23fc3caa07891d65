#include "platform/wide_path.h"

#include <unicode/utf8.h>

namespace qel {

static_assert(sizeof(wchar_t) == sizeof(char32_t), "a wchar_t must hold a whole code point");

std::string narrowPath(std::wstring_view path) {
  constexpr char32_t kLastCodePoint = 0x10FFFF;
  std::string narrow;
  for (const char32_t character : path) {
    if (character > kLastCodePoint || U_IS_SURROGATE(character)) return {};
    char bytes[U8_MAX_LENGTH];
    size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    narrow.append(bytes, length);
  }
  return narrow;
}

}  // namespace qel
