/*
 * Carries values between the Lua stack and C++. Arguments are checked on the way in, and the push
 * functions return their count so that a Lua function can return it directly. Failures either
 * raise a Lua error or become nil and a message.
 */
#include "icu_lua/lua_values.h"

#include <cstdlib>

namespace qel::icu_lua {

// Lua's error functions throw, but are not declared to: the calls of abort() are never reached.
void raiseError(lua_State* lua, const char* format) {
  luaL_error(lua, format);
  std::abort();
}

void raiseArgumentError(lua_State* lua, int argument, const char* reason) {
  luaL_argerror(lua, argument, reason);
  std::abort();
}

void raiseOnFailure(lua_State* lua, UErrorCode status) {
  // ICU's warnings count as success and pass here too.
  if (U_SUCCESS(status)) return;
  lua_pushstring(lua, u_errorName(status));
  lua_error(lua);
}

void checkResultSize(lua_State* lua, uint64_t bytes) {
  if (bytes > kMaxTextBytes) raiseError(lua, "resulting string too large");
}

std::string_view checkString(lua_State* lua, int argument) {
  size_t size = 0;
  const char* bytes = luaL_checklstring(lua, argument, &size);
  if (size > kMaxTextBytes) raiseArgumentError(lua, argument, "string too large");
  // The bytes still belong to Lua, so the view holds only while the string stays reachable, as it
  // does on the stack.
  return {bytes, size};
}

// A value that is neither string nor number also gives null, without an error.
const char* optLocale(lua_State* lua, int argument) { return lua_tostring(lua, argument); }

int pushString(lua_State* lua, std::string_view text) {
  lua_pushlstring(lua, text.data(), text.size());
  return 1;
}

int pushBoolean(lua_State* lua, bool value) {
  lua_pushboolean(lua, value);
  return 1;
}

int pushNil(lua_State* lua) {
  lua_pushnil(lua);
  return 1;
}

int pushFailure(lua_State* lua, const char* message) {
  lua_pushnil(lua);
  lua_pushstring(lua, message);
  return 2;
}

int pushResult(lua_State* lua, const IcuText<char>& result) {
  if (result.failed()) return pushFailure(lua, u_errorName(result.status));
  return pushString(lua, result.text);
}

int pushCodeUnits(lua_State* lua, std::u16string_view units) {
  // Lua guarantees a C function only a few free slots, so room for one per unit is claimed before
  // the first push.
  luaL_checkstack(lua, icuLength(units), "string slice too long");
  for (const char16_t unit : units) lua_pushinteger(lua, unit);
  return icuLength(units);
}

}  // namespace qel::icu_lua
