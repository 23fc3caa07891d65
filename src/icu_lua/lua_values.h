// Arguments, results and errors, as all four modules handle them.
#pragma once

#include <unicode/utypes.h>

#include <cstdint>
#include <lua.hpp>
#include <string>
#include <string_view>

#include "icu_lua/icu_text.h"

namespace qel::icu_lua {

// ICU and scripts count in 32 bits, and a conversion can make a text several times longer.
constexpr uint64_t kMaxTextBytes = uint64_t{1} << 28;

// `format` takes no arguments, but a percent sign in it is still written twice.
[[noreturn]] void raiseError(lua_State* lua, const char* format);
[[noreturn]] void raiseArgumentError(lua_State* lua, int argument, const char* reason);
// The error value is ICU's name for the failure, with no position in front.
void raiseOnFailure(lua_State* lua, UErrorCode status);

void checkResultSize(lua_State* lua, uint64_t bytes);

// The view is followed by a NUL.
std::string_view checkString(lua_State* lua, int argument);
// Null stands for ICU's default locale.
const char* optLocale(lua_State* lua, int argument);

// Each returns the number of values that it pushed.
int pushString(lua_State* lua, std::string_view text);
int pushBoolean(lua_State* lua, bool value);
int pushNil(lua_State* lua);
int pushFailure(lua_State* lua, const char* message);  // nil and the message
int pushResult(lua_State* lua, const IcuText<char>& result);
int pushCodeUnits(lua_State* lua, std::u16string_view units);

// Makes `equals`, `lessthan` and `lessorequal` out of one three-way comparison of the arguments.
template <int (*Compare)(lua_State*)>
struct Ordering {
  static int equals(lua_State* lua) { return pushBoolean(lua, Compare(lua) == 0); }
  static int lessThan(lua_State* lua) { return pushBoolean(lua, Compare(lua) < 0); }
  static int lessOrEqual(lua_State* lua) { return pushBoolean(lua, Compare(lua) <= 0); }
};

template <class Char>
std::basic_string<Char> repeated(lua_State* lua, std::basic_string_view<Char> text, int count) {
  if (count <= 0) return {};
  const uint64_t length = uint64_t{text.size()} * count;
  checkResultSize(lua, length * sizeof(Char));
  std::basic_string<Char> result;
  result.reserve(length);
  while (result.size() < length) result += text;
  return result;
}

}  // namespace qel::icu_lua
