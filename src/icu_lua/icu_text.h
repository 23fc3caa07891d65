// Calling the ICU functions that write a text into a buffer of the caller's.
#pragma once

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::icu_lua {

template <class Char>
struct IcuText {
  std::basic_string<Char> text;  // empty after a failure
  UErrorCode status = U_ZERO_ERROR;

  bool failed() const { return U_FAILURE(status); }
};

// Every text here is within a small multiple of kMaxTextBytes, so its length fits.
template <class String>
int32_t icuLength(const String& text) {
  return static_cast<int32_t>(text.size());
}

// `write(buffer, capacity, &status)` returns the length of the whole text, whether it fits or not.
// A guess that is large enough saves the second call.
template <class Char, class Write>
IcuText<Char> icuText(size_t guessedLength, Write write) {
  IcuText<Char> result;
  const auto writeInto = [&](size_t capacity) {
    result.text.resize(capacity);
    result.status = U_ZERO_ERROR;
    return write(result.text.data(), icuLength(result.text), &result.status);
  };
  int32_t length = writeInto(guessedLength);
  if (result.status == U_BUFFER_OVERFLOW_ERROR) length = writeInto(length);
  result.text.resize(result.failed() ? 0 : length);
  return result;
}

using CaseMapping = decltype(&u_strToUpper);

inline IcuText<char16_t> caseMapped(CaseMapping map, std::u16string_view text, const char* locale) {
  return icuText<char16_t>(text.size(), [&](char16_t* out, int32_t capacity, UErrorCode* status) {
    return map(out, capacity, text.data(), icuLength(text), locale, status);
  });
}

// `text` is followed by a NUL and read up to its first. An ill-formed escape gives the empty text.
inline std::u16string unescaped(std::string_view text) {
  std::u16string units(text.size(), u'\0');  // no escape is shorter than what it stands for
  units.resize(u_unescape(text.data(), units.data(), icuLength(units)));
  return units;
}

}  // namespace qel::icu_lua
