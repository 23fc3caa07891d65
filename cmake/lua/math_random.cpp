// Lua's math.random scales a fraction, which is always 0 in integers, and draws it from the
// process-wide rand(). This one draws integers from a generator that belongs to the state.

#include <lua.hpp>
#include <new>
#include <random>
#include <type_traits>

LUALIB_API int luaopen_stock_math(lua_State* L);

namespace {

using Generator = std::mt19937;
static_assert(std::is_trivially_destructible_v<Generator>, "its userdata has no finaliser");

Generator& generator(lua_State* L) {
  return *static_cast<Generator*>(lua_touserdata(L, lua_upvalueindex(1)));
}

int draw(lua_State* L) {
  const int arguments = lua_gettop(L);
  if (arguments > 2) return luaL_error(L, "wrong number of arguments");
  if (arguments == 0) {
    lua_pushnumber(L, 0);  // the only integer in [0, 1)
    return 1;
  }
  const lua_Number low = arguments == 2 ? luaL_checknumber(L, 1) : 1;
  const lua_Number high = luaL_checknumber(L, arguments);
  luaL_argcheck(L, low <= high, arguments, "interval is empty");
  lua_pushnumber(L, std::uniform_int_distribution<lua_Number>(low, high)(generator(L)));
  return 1;
}

int seed(lua_State* L) {
  generator(L).seed(luaL_checknumber(L, 1));
  return 0;
}

}  // namespace

int luaopen_math(lua_State* L) {
  static constexpr luaL_Reg kFunctions[] = {{"random", draw}, {"randomseed", seed}, {}};
  luaopen_stock_math(L);
  new (lua_newuserdata(L, sizeof(Generator))) Generator;
  luaL_openlib(L, nullptr, kFunctions, /*nup=*/1);
  return 1;
}
