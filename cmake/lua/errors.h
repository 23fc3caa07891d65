// Errors that Lua's own source does not know.
#pragma once

#include <cstdint>

struct lua_State;

namespace qel::lua {

// `position` is the interpreter's next instruction, or null when the state already holds it.
[[noreturn]] int32_t raiseDivisionByZero(lua_State* L, const uint32_t* position);

// Turns the exception being handled into a Lua error, and returns that error's status.
int adoptForeignException(lua_State* L);

}  // namespace qel::lua
