// `icu.utf8`: Unicode-aware string functions over ordinary strings that hold UTF-8.
#include <unicode/uiter.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "icu_lua/character_classes.h"
#include "icu_lua/icu_text.h"
#include "icu_lua/lua_values.h"
#include "icu_lua/modules.h"
#include "icu_lua/utf8_functions.h"
#include "icu_lua/utf8_text.h"

namespace qel::icu_lua::utf8 {
namespace {

// A case mapping fails when it makes a text longer than this many times its UTF-16 length.
constexpr size_t kMaxCaseGrowth = 2;
constexpr size_t kMaxBytesPerUnit = 3;

IcuText<char16_t> toUtf16(std::string_view text) {
  return icuText<char16_t>(text.size(), [&](char16_t* out, int32_t capacity, UErrorCode* status) {
    int32_t length = 0;
    u_strFromUTF8(out, capacity, &length, text.data(), icuLength(text), status);
    return length;
  });
}

IcuText<char> toUtf8(std::u16string_view units) {
  return icuText<char>(
      units.size() * kMaxBytesPerUnit, [&](char* out, int32_t capacity, UErrorCode* status) {
        int32_t length = 0;
        u_strToUTF8(out, capacity, &length, units.data(), icuLength(units), status);
        return length;
      });
}

bool startsCharacter(char byte) { return !U8_IS_TRAIL(byte); }

int unescape(lua_State* lua) { return pushResult(lua, toUtf8(unescaped(checkString(lua, 1)))); }

UCharIterator checkIterator(lua_State* lua, int argument) {
  const std::string_view text = checkString(lua, argument);
  UCharIterator iterator;
  uiter_setUTF8(&iterator, text.data(), icuLength(text));
  return iterator;
}

int compare(lua_State* lua) {
  UCharIterator a = checkIterator(lua, 1);
  UCharIterator b = checkIterator(lua, 2);
  return u_strCompareIter(&a, &b, /*codePointOrder=*/true);
}

int length(lua_State* lua) {
  const std::string_view text = checkString(lua, 1);
  lua_pushinteger(lua, std::count_if(text.begin(), text.end(), startsCharacter));
  return 1;
}

// As `string.rep`, which however would go on with a huge count until the host's memory ran out.
int repeat(lua_State* lua) {
  const std::string_view text = checkString(lua, 1);
  return pushString(lua, repeated(lua, text, luaL_checkint(lua, 2)));
}

int sub(lua_State* lua) {
  const Utf8Text text(checkString(lua, 1));
  const int first = luaL_optint(lua, 2, 1);
  return pushString(lua, substring(text, first, luaL_optint(lua, 3, -1)));
}

int reverse(lua_State* lua) {
  std::string_view text = checkString(lua, 1);
  std::string reversed;
  reversed.reserve(text.size());
  while (!text.empty()) {
    size_t start = text.size() - 1;
    while (start > 0 && !startsCharacter(text[start])) --start;
    reversed += text.substr(start);
    text = text.substr(0, start);
  }
  return pushString(lua, reversed);
}

IcuText<char> caseMappedUtf8(CaseMapping map, std::string_view text, const char* locale) {
  const IcuText<char16_t> original = toUtf16(text);
  if (original.failed()) return {{}, original.status};
  const IcuText<char16_t> mapped = caseMapped(map, original.text, locale);
  if (mapped.failed()) return {{}, mapped.status};
  if (mapped.text.size() > kMaxCaseGrowth * original.text.size()) {
    return {{}, U_BUFFER_OVERFLOW_ERROR};
  }
  return toUtf8(mapped.text);
}

template <CaseMapping Map>
int mapCase(lua_State* lua) {
  const std::string_view text = checkString(lua, 1);
  return pushResult(lua, caseMappedUtf8(Map, text, optLocale(lua, 2)));
}

int codeUnits(lua_State* lua) {
  const Utf8Text text(checkString(lua, 1));
  const int first = luaL_optint(lua, 2, 1);
  const int last = luaL_optint(lua, 3, first);
  return pushCodeUnits(lua, text.codeUnits({startOf(text, first), endOf(text, last)}));
}

int fromCodePoints(lua_State* lua) {
  std::string text;
  for (int argument = 1; argument <= lua_gettop(lua); ++argument) {
    const UChar32 codePoint = luaL_checkint(lua, argument);
    if (codePoint < 0) raiseArgumentError(lua, argument, "expecting positive number");
    if (!isCodePoint(codePoint)) raiseArgumentError(lua, argument, "invalid codepoint");
    appendUtf8(text, codePoint);
  }
  return pushString(lua, text);
}

constexpr luaL_Reg kFunctions[] = {
    {"unescape", unescape},
    {"lessthan", Ordering<compare>::lessThan},
    {"lessorequal", Ordering<compare>::lessOrEqual},
    {"equals", Ordering<compare>::equals},
    {"len", length},
    {"rep", repeat},
    {"sub", sub},
    {"reverse", reverse},
    {"upper", mapCase<u_strToUpper>},
    {"lower", mapCase<u_strToLower>},
    {"codepoint", codeUnits},
    {"char", fromCodePoints},
    {"match", match},
    {"gsub", gsub},
    {"find", find},
    {"gmatch", gmatch},
    {"format", format},
    {"loadstring", loadString},
    {"loadfile", loadFile},
    {"dofile", doFile},
    {nullptr, nullptr},
};

}  // namespace
}  // namespace qel::icu_lua::utf8

int qel::luaopen_icu_utf8(lua_State* lua) {
  luaL_register(lua, "icu.utf8", icu_lua::utf8::kFunctions);
  icu_lua::pushString(lua, icu_lua::utf8::kByteOrderMark);
  lua_setfield(lua, -2, "bom");
  return 1;
}
