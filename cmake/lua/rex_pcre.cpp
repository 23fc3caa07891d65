// Fits the installed PCRE2 binding to this Lua, under the name that scripts know.

#include <cstdint>
#include <lua.hpp>

extern "C" int luaopen_rex_pcre2(lua_State* L);

// The binding's lua_pushnumber. It passes sizes and flag words, whose top bit must survive.
extern "C" void qel_lua_pushdouble(lua_State* L, double value) {
  lua_pushinteger(L, static_cast<int64_t>(value));
}

int luaopen_rex_pcre(lua_State* L) {
  constexpr const char* kName = "rex_pcre";
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushcfunction(L, luaopen_rex_pcre2);
  lua_call(L, 0, 1);
  lua_pushvalue(L, -1);
  lua_setfield(L, -3, kName);
  lua_pushvalue(L, -1);
  lua_setglobal(L, kName);
  return 1;
}
