// The functions of `icu.utf8` that have files of their own.
#pragma once

#include <string_view>

struct lua_State;

namespace qel::icu_lua::utf8 {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

int find(lua_State* lua);
int match(lua_State* lua);
int gmatch(lua_State* lua);
int gsub(lua_State* lua);

int format(lua_State* lua);

int loadString(lua_State* lua);
int loadFile(lua_State* lua);
int doFile(lua_State* lua);

}  // namespace qel::icu_lua::utf8
