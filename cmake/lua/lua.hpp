// Lua's interface. Numbers are 32-bit integers, and errors are C++ exceptions: destructors run, and
// a C function may throw. In a protected call std::bad_alloc becomes a memory error, and any other
// exception a run-time error with its text.
#pragma once

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

// Opens the regular-expression module as the global and the loaded module "rex_pcre".
LUALIB_API int luaopen_rex_pcre(lua_State* L);
