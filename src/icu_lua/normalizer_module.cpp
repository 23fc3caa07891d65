// `icu.normalizer`: Unicode normalisation of ustrings.
#include <unicode/unorm.h>

#include "icu_lua/icu_text.h"
#include "icu_lua/lua_values.h"
#include "icu_lua/modules.h"
#include "icu_lua/ustring.h"

// Scripts pass the modes and option bits of this interface, which its successor does not take.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace qel::icu_lua::normalizer {
namespace {

// The option's index in the names picks the mode, so both arrays must keep the same order: "nfkd"
// is at 3, and so is UNORM_NFKD. A missing argument or nil means "nfc", and an unknown name raises
// an argument error.
UNormalizationMode optMode(lua_State* lua, int argument) {
  constexpr const char* kNames[] = {"nfd", "nfc", "nfkc", "nfkd", "fcd", "none", nullptr};
  constexpr UNormalizationMode kModes[] = {UNORM_NFD,  UNORM_NFC, UNORM_NFKC,
                                           UNORM_NFKD, UNORM_FCD, UNORM_NONE};
  return kModes[luaL_checkoption(lua, argument, "nfc", kNames)];
}

int normalize(lua_State* lua) {
  const std::u16string_view text = checkUstring(lua, 1);
  const UNormalizationMode mode = optMode(lua, 2);
  const int options = luaL_optint(lua, 3, 0);
  const auto write = [&](char16_t* out, int32_t capacity, UErrorCode* status) {
    return unorm_normalize(text.data(), icuLength(text), mode, options, out, capacity, status);
  };
  // Decomposition can make the text longer than this guess; the writer is then called a second
  // time with the length ICU reported.
  return pushResult(lua, icuText<char16_t>(text.size(), write));
}

// Answers without normalizing the text. It says "maybe" where a look at the single characters
// cannot settle it, as with a combining accent under "nfc".
int quickCheck(lua_State* lua) {
  const std::u16string_view text = checkUstring(lua, 1);
  const UNormalizationMode mode = optMode(lua, 2);
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizationCheckResult result = unorm_quickCheckWithOptions(
      text.data(), icuLength(text), mode, luaL_optint(lua, 3, 0), &status);
  raiseOnFailure(lua, status);
  if (result == UNORM_MAYBE) return pushString(lua, "maybe");
  return pushString(lua, result == UNORM_YES ? "yes" : "no");
}

// Gives a definite answer where the quick check may say "maybe". It reads no option bits.
int isNormalized(lua_State* lua) {
  const std::u16string_view text = checkUstring(lua, 1);
  UErrorCode status = U_ZERO_ERROR;
  const bool result = unorm_isNormalized(text.data(), icuLength(text), optMode(lua, 2), &status);
  raiseOnFailure(lua, status);
  return pushBoolean(lua, result);
}

// Joining two normalized texts can leave the seam unnormalized: under "nfc", "e" followed by
// U+0301 becomes the single unit U+00E9. ICU works on the seam, so both arguments should already
// be in the chosen mode.
int concat(lua_State* lua) {
  const std::u16string_view a = checkUstring(lua, 1);
  const std::u16string_view b = checkUstring(lua, 2);
  const UNormalizationMode mode = optMode(lua, 3);
  const int options = luaL_optint(lua, 4, 0);
  const auto write = [&](char16_t* out, int32_t capacity, UErrorCode* status) {
    return unorm_concatenate(a.data(), icuLength(a), b.data(), icuLength(b), out, capacity, mode,
                             options, status);
  };
  return pushResult(lua, icuText<char16_t>(a.size() + b.size(), write));
}

// Returns the order itself, negative, zero or positive, and not a number of pushed values. It must
// therefore reach Lua only through Ordering, despite having a Lua function's signature.
// Canonically equivalent texts compare as equal.
int compare(lua_State* lua) {
  const std::u16string_view a = checkUstring(lua, 1);
  const std::u16string_view b = checkUstring(lua, 2);
  UErrorCode status = U_ZERO_ERROR;
  const int order = unorm_compare(a.data(), icuLength(a), b.data(), icuLength(b),
                                  luaL_optint(lua, 3, 0), &status);
  // After a failure the order means nothing, so the error is raised before anyone can use it.
  raiseOnFailure(lua, status);
  return order;
}

constexpr luaL_Reg kFunctions[] = {
    {"normalize", normalize},
    {"quickcheck", quickCheck},
    {"isnormalized", isNormalized},
    {"concat", concat},
    {"equals", Ordering<compare>::equals},
    {"lessthan", Ordering<compare>::lessThan},
    {"lessorequal", Ordering<compare>::lessOrEqual},
};

void requireUstrings(lua_State* lua) {
  lua_getglobal(lua, "require");
  if (!lua_isfunction(lua, -1)) {
    raiseError(lua, "library depends on the \"require\" function, which is missing");
  }
  lua_pushstring(lua, kUstringModule);
  // The module's result is dropped, which leaves the stack as it was. An error while loading it
  // passes on to the caller.
  lua_call(lua, 1, 0);
}

// Expects the module's table on top of the stack. The pushed value moves it to -2, and setting the
// field pops that value, so calls can follow one another.
void setOption(lua_State* lua, const char* name, int value) {
  lua_pushinteger(lua, value);
  lua_setfield(lua, -2, name);
}

int open(lua_State* lua) {
  requireUstrings(lua);
  registerUstringModule(lua, "icu.normalizer", kFunctions);
  setOption(lua, "INPUT_IS_FCD", UNORM_INPUT_IS_FCD);
  setOption(lua, "COMPARE_IGNORE_CASE", U_COMPARE_IGNORE_CASE);
  // Without this bit, order goes by UTF-16 units: U+10000 starts with the unit D800 and so sorts
  // before U+FF5E.
  setOption(lua, "COMPARE_CODE_POINT_ORDER", U_COMPARE_CODE_POINT_ORDER);
  return 1;
}

}  // namespace
}  // namespace qel::icu_lua::normalizer

int qel::luaopen_icu_normalizer(lua_State* lua) { return icu_lua::normalizer::open(lua); }
