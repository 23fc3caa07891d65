// The functions of `icu.ustring` that have files of their own.
#pragma once

struct lua_State;

namespace qel::icu_lua::ustring {

int find(lua_State* lua);
int match(lua_State* lua);
int gmatch(lua_State* lua);
int gsub(lua_State* lua);

int format(lua_State* lua);

}  // namespace qel::icu_lua::ustring
