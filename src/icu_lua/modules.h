// The Unicode modules of a script state. Each opener is a lua_CFunction that ignores its
// arguments, registers its module under its dotted name and returns the module's table.
// Open them in the order in which they stand here.
#pragma once

struct lua_State;

namespace qel {

int luaopen_icu(lua_State* lua);
int luaopen_icu_utf8(lua_State* lua);
int luaopen_icu_ustring(lua_State* lua);
int luaopen_icu_normalizer(lua_State* lua);

}  // namespace qel
