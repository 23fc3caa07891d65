#pragma once

#include <lua.hpp>

namespace qel {

// Runs `body` on an empty stack of its own. False when it raised a Lua error or threw.
template <class Body>
bool runProtected(lua_State* L, Body body) {
  const lua_CFunction call = [](lua_State* state) {
    Body& borrowed = *static_cast<Body*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    borrowed();
    return 0;
  };
  if (lua_cpcall(L, call, &body) == 0) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace qel
