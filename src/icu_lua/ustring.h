// The ustring: an immutable text, held as UTF-16 code units in a userdata.
//
// Each script state interns its ustrings in a pool with weak values, keyed by their bytes. Equal
// texts are therefore one value, which makes `==` and table keys work without metamethods.
//
// The metatable and the pool are upvalues 1 and 2 of every function that handles ustrings; only
// such a function may call what stands below setUstringFunctions().
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "icu_lua/icu_text.h"
#include "icu_lua/lua_values.h"

namespace qel::icu_lua {

constexpr const char* kUstringModule = "icu.ustring";

constexpr int kMetatableUpvalue = lua_upvalueindex(1);
constexpr int kPoolUpvalue = lua_upvalueindex(2);
constexpr int kUstringUpvalueCount = 2;

// Pushes the metatable, which is made on first use.
void pushUstringMetatable(lua_State* lua);
// Registers a module of such functions and pushes its table.
void registerUstringModule(lua_State* lua, const char* name, std::span<const luaL_Reg> functions);
// Adds such functions to the table on top of the stack.
void setUstringFunctions(lua_State* lua, std::span<const luaL_Reg> functions);

std::optional<std::u16string_view> toUstring(lua_State* lua, int index);
std::u16string_view checkUstring(lua_State* lua, int argument);

// Each returns the number of values that it pushed.
int internUstring(lua_State* lua, std::u16string_view units);
int internRawUstring(lua_State* lua, std::string_view bytes);
int pushResult(lua_State* lua, const IcuText<char16_t>& result);

inline std::string_view rawBytes(std::u16string_view units) {
  return {reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)};
}

}  // namespace qel::icu_lua
