// `icu`: conversion between character sets, and ICU's defaults, which hold for the whole process.
#include <unicode/ucnv.h>
#include <unicode/uloc.h>

#include "icu_lua/icu_text.h"
#include "icu_lua/lua_values.h"
#include "icu_lua/modules.h"

namespace qel::icu_lua {
namespace {

// The level of ICU that scripts are written against, whichever version is installed.
constexpr const char* kVersion = "58.2";

int convert(lua_State* lua) {
  const std::string_view bytes = checkString(lua, 1);
  const char* from = luaL_optstring(lua, 2, ucnv_getDefaultName());
  const char* to = luaL_optstring(lua, 3, ucnv_getDefaultName());
  const auto write = [&](char* out, int32_t capacity, UErrorCode* status) {
    return ucnv_convert(to, from, out, capacity, bytes.data(), icuLength(bytes), status);
  };
  return pushResult(lua, icuText<char>(2 * bytes.size(), write));
}

int defaultEncoding(lua_State* lua) {
  if (lua_gettop(lua) > 0) ucnv_setDefaultName(luaL_checkstring(lua, 1));
  return pushString(lua, ucnv_getDefaultName());
}

int defaultLocale(lua_State* lua) {
  UErrorCode ignored = U_ZERO_ERROR;
  if (lua_gettop(lua) > 0) uloc_setDefault(luaL_checkstring(lua, 1), &ignored);
  return pushString(lua, uloc_getDefault());
}

constexpr luaL_Reg kFunctions[] = {
    {"convert", convert},
    {"defaultencoding", defaultEncoding},
    {"defaultlocale", defaultLocale},
    {nullptr, nullptr},
};

}  // namespace
}  // namespace qel::icu_lua

int qel::luaopen_icu(lua_State* lua) {
  luaL_register(lua, "icu", icu_lua::kFunctions);
  lua_pushstring(lua, icu_lua::kVersion);
  lua_setfield(lua, -2, "_VERSION");
  return 1;
}
