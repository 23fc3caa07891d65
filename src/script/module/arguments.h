// The kinds of argument that the module's functions share.
#pragma once

#include "script/lua_stack.h"

namespace qel::script {

// For arguments that may not be 0: anything but a number reads as 0 too.
inline int32_t numberOrZero(lua_State* L, int index) { return lua_tonumber(L, index); }

// A string up to its first NUL, or a number; null for anything else.
inline const char* toText(lua_State* L, int index) { return lua_tostring(L, index); }

}  // namespace qel::script
