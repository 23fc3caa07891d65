/*
 * Makes ustrings and reads them back. Interning first turns the bytes into a Lua string, the
 * pool's key, and makes a userdata only if the pool has none for it. Reading checks that a
 * userdata carries the shared metatable, then gives a view into its memory. Both tables live in
 * the registry but are reached as upvalues, so a function must be installed through
 * setUstringFunctions() before it can do either.
 */
#include "icu_lua/ustring.h"

#include <cstring>

namespace qel::icu_lua {
namespace {

// Keys in the registry.
constexpr const char* kMetatableKey = "icu.ustring";
constexpr const char* kPoolKey = "icu.ustring pool";

void pushPool(lua_State* lua) {
  // Serves here as get-or-create for a registry table; an existing pool already has its weak mode.
  const bool isNew = luaL_newmetatable(lua, kPoolKey);
  if (!isNew) return;
  lua_createtable(lua, 0, 1);
  lua_pushliteral(lua, "v");
  lua_setfield(lua, -2, "__mode");
  lua_setmetatable(lua, -2);
}

}  // namespace

void pushUstringMetatable(lua_State* lua) { luaL_newmetatable(lua, kMetatableKey); }

void registerUstringModule(lua_State* lua, const char* name, std::span<const luaL_Reg> functions) {
  // Registers no functions yet, since luaL_register would make closures without the two upvalues.
  constexpr luaL_Reg kNoFunctions[] = {{nullptr, nullptr}};
  luaL_register(lua, name, kNoFunctions);
  setUstringFunctions(lua, functions);
}

void setUstringFunctions(lua_State* lua, std::span<const luaL_Reg> functions) {
  const int table = lua_gettop(lua);
  pushUstringMetatable(lua);
  pushPool(lua);
  for (const luaL_Reg& function : functions) {
    lua_pushvalue(lua, table + 1);
    lua_pushvalue(lua, table + 2);
    lua_pushcclosure(lua, function.func, kUstringUpvalueCount);
    lua_setfield(lua, table, function.name);
  }
  lua_settop(lua, table);
}

// The view borrows the userdata's memory, so it holds only while the value stays reachable.
std::optional<std::u16string_view> toUstring(lua_State* lua, int index) {
  // A script can give the metatable to a table, so the type counts as well.
  if (lua_type(lua, index) != LUA_TUSERDATA || !lua_getmetatable(lua, index)) return std::nullopt;
  const bool isUstring = lua_rawequal(lua, -1, kMetatableUpvalue);
  lua_pop(lua, 1);
  if (!isUstring) return std::nullopt;
  return std::u16string_view(static_cast<const char16_t*>(lua_touserdata(lua, index)),
                             lua_objlen(lua, index) / sizeof(char16_t));
}

std::u16string_view checkUstring(lua_State* lua, int argument) {
  const std::optional<std::u16string_view> units = toUstring(lua, argument);
  if (!units) raiseArgumentError(lua, argument, "expecting ustring");
  return *units;
}

int internUstring(lua_State* lua, std::u16string_view units) {
  return internRawUstring(lua, rawBytes(units));
}

int internRawUstring(lua_State* lua, std::string_view bytes) {
  checkResultSize(lua, bytes.size());
  pushString(lua, bytes);
  const int key = lua_gettop(lua);
  lua_pushvalue(lua, key);
  lua_rawget(lua, kPoolUpvalue);
  if (lua_isnil(lua, -1)) {
    lua_pop(lua, 1);
    std::memcpy(lua_newuserdata(lua, bytes.size()), bytes.data(), bytes.size());
    lua_pushvalue(lua, kMetatableUpvalue);
    lua_setmetatable(lua, -2);
    // The new userdata stays on the stack during this, as the weak pool alone would not keep it
    // alive.
    lua_pushvalue(lua, key);
    lua_pushvalue(lua, -2);
    lua_rawset(lua, kPoolUpvalue);
  }
  // Puts the ustring in the key's slot, so exactly one value is left above the caller's.
  lua_replace(lua, key);
  return 1;
}

int pushResult(lua_State* lua, const IcuText<char16_t>& result) {
  if (result.failed()) return pushFailure(lua, u_errorName(result.status));
  return internUstring(lua, result.text);
}

}  // namespace qel::icu_lua
