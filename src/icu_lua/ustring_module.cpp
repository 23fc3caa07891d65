// `icu.ustring`: string functions over ustrings, and the conversions from and to byte strings.
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <utility>
#include <vector>

#include "icu_lua/character_classes.h"
#include "icu_lua/icu_text.h"
#include "icu_lua/lua_values.h"
#include "icu_lua/modules.h"
#include "icu_lua/ustring.h"
#include "icu_lua/ustring_functions.h"
#include "icu_lua/utf16_text.h"

namespace qel::icu_lua::ustring {
namespace {

constexpr const char* kDefaultCharset = "utf-8";

// Converts with ucnv_toUChars() or ucnv_fromUChars(), and the character set in argument 2.
template <class To, class View, class Convert>
IcuText<To> converted(lua_State* lua, View text, size_t guessedLength, Convert convert) {
  UErrorCode opened = U_ZERO_ERROR;
  const icu::LocalUConverterPointer converter(
      ucnv_open(luaL_optstring(lua, 2, kDefaultCharset), &opened));
  if (U_FAILURE(opened)) return {{}, opened};
  return icuText<To>(guessedLength, [&](To* out, int32_t capacity, UErrorCode* status) {
    return convert(converter.getAlias(), out, capacity, text.data(), icuLength(text), status);
  });
}

// A failed conversion is reported through the returned values, whereas encode() raises an error
// for it.
int decode(lua_State* lua) {
  const std::string_view bytes = checkString(lua, 1);
  return pushResult(lua, converted<char16_t>(lua, bytes, bytes.size(), ucnv_toUChars));
}

int encode(lua_State* lua) {
  const std::u16string_view units = checkUstring(lua, 1);
  const IcuText<char> bytes = converted<char>(lua, units, rawBytes(units).size(), ucnv_fromUChars);
  raiseOnFailure(lua, bytes.status);
  return pushString(lua, bytes.text);
}

// As `__call`, this gets the called module in front of the script's arguments. Removing it moves
// the bytes to argument 1 and the character set to argument 2, where decode() looks for them.
int callModule(lua_State* lua) {
  if (lua_gettop(lua) > 0) lua_remove(lua, 1);
  return decode(lua);
}

int unescape(lua_State* lua) { return internUstring(lua, unescaped(checkString(lua, 1))); }

int isUstring(lua_State* lua) { return pushBoolean(lua, toUstring(lua, 1).has_value()); }

// Code point order differs from the order of the units: U+FF5E comes before U+1F600, although the
// latter starts with the smaller unit 0xD83D.
int compareCodePoints(std::u16string_view a, std::u16string_view b) {
  return u_strCompare(a.data(), icuLength(a), b.data(), icuLength(b), /*codePointOrder=*/true);
}

// Gives a negative, zero or positive number, not a count of pushed values. It therefore cannot be
// registered by itself, and goes through `Ordering` in the function table.
int compare(lua_State* lua) {
  const std::u16string_view a = checkUstring(lua, 1);
  const std::u16string_view b = checkUstring(lua, 2);
  // Only the boolean true asks for a caseless comparison; a number or a string in argument 3
  // leaves it exact.
  const bool caseless = lua_isboolean(lua, 3) && lua_toboolean(lua, 3);
  if (!caseless) return compareCodePoints(a, b);
  UErrorCode status = U_ZERO_ERROR;
  const int order = u_strCaseCompare(a.data(), icuLength(a), b.data(), icuLength(b),
                                     U_FOLD_CASE_DEFAULT, &status);
  raiseOnFailure(lua, status);
  return order;
}

// Counts code points, while sub() and the pattern functions number code units. A single U+1F600
// has length 1, yet its halves have the indexes 1 and 2.
int length(lua_State* lua) {
  const std::u16string_view units = checkUstring(lua, 1);
  lua_pushinteger(lua, u_countChar32(units.data(), icuLength(units)));
  return 1;
}

int repeat(lua_State* lua) {
  const std::u16string_view units = checkUstring(lua, 1);
  return internUstring(lua, repeated(lua, units, luaL_checkint(lua, 2)));
}

// Without bounds this gives the whole text. For a text of five units, a first index of -2 starts
// at position 3, and the default -1 ends at position 5, which leaves the last two units.
int sub(lua_State* lua) {
  const Utf16Text text(checkUstring(lua, 1));
  const int first = luaL_optint(lua, 2, 1);
  return internUstring(lua, substring(text, first, luaL_optint(lua, 3, -1)));
}

// Walks from the end by code points and copies each as a slice, so the two halves of a pair keep
// their order.
int reverse(lua_State* lua) {
  const Utf16Text text(checkUstring(lua, 1));
  std::u16string reversed;
  reversed.reserve(text.end());
  for (Position at = text.end(); at != 0;) {
    const Step step = text.previous(at);
    // previous() joins proper pairs, so a surrogate seen here has no partner. Reversing could put
    // it next to another half and form a new character, hence the failure.
    if (U_IS_SURROGATE(step.codePoint)) return pushFailure(lua, u_errorName(U_INVALID_CHAR_FOUND));
    reversed += text.slice({step.to, at});
    at = step.to;
  }
  return internUstring(lua, reversed);
}

// The mapping is a template argument because a lua_CFunction has no room for a parameter; each
// instance is a function of its own.
template <CaseMapping Map>
int mapCase(lua_State* lua) {
  const std::u16string_view units = checkUstring(lua, 1);
  return pushResult(lua, caseMapped(Map, units, optLocale(lua, 2)));
}

int codeUnits(lua_State* lua) {
  const Utf16Text text(checkUstring(lua, 1));
  const int first = luaL_optint(lua, 2, 1);
  // The end defaults to the start, so one index selects one unit. This also works from the end: -1
  // gives the range from the last unit's start to the text's end.
  return pushCodeUnits(lua, substring(text, first, luaL_optint(lua, 3, first)));
}

int fromCodePoints(lua_State* lua) {
  std::vector<UChar32> codePoints;
  for (int argument = 1; argument <= lua_gettop(lua); ++argument) {
    const auto value = static_cast<UChar32>(lua_tointeger(lua, argument));
    // lua_tointeger() gives 0 for a value that is not a number, and 0 could pass as a code point,
    // so the type is checked as well.
    if (!lua_isnumber(lua, argument) || !isCodePoint(value)) {
      raiseArgumentError(lua, argument, "invalid Unicode codepoint");
    }
    codePoints.push_back(value);
  }
  // Holds whether the latest call had room to write. It picks the message below: a failure without
  // a buffer arose while measuring, one with a buffer while writing.
  bool measured = false;
  const auto result =
      icuText<char16_t>(0, [&](char16_t* out, int32_t capacity, UErrorCode* status) {
        measured = capacity > 0;
        int32_t length = 0;
        u_strFromUTF32(out, capacity, &length, codePoints.data(), icuLength(codePoints), status);
        return length;
      });
  if (result.failed()) return pushFailure(lua, measured ? "stringify error: " : "preflight error:");
  return internUstring(lua, result.text);
}

int concatTable(lua_State* lua) {
  luaL_checktype(lua, 1, LUA_TTABLE);
  const std::u16string_view separator = lua_isnoneornil(lua, 2) ? u"" : checkUstring(lua, 2);
  std::u16string joined;
  // Ends at the first nil, so a table with a hole is joined only up to it. The lookup respects
  // `__index`, which lets a proxy table supply the elements.
  for (int index = 1;; ++index) {
    lua_pushinteger(lua, index);
    lua_gettable(lua, 1);
    if (lua_isnil(lua, -1)) return internUstring(lua, joined);
    const std::optional<std::u16string_view> element = toUstring(lua, -1);
    if (!element) raiseArgumentError(lua, 1, "all elements must be ustrings");
    // Added before each element but the first, so no separator trails: two elements give first,
    // separator, second.
    if (index > 1) joined += separator;
    joined += *element;
    // Counting the elements too ends a table that gives empty ustrings for ever.
    checkResultSize(lua, std::max<uint64_t>(rawBytes(joined).size(), index));
    // Only now may the element go, since its view points into the userdata on the stack. Popping
    // it also keeps the stack from growing with the table.
    lua_pop(lua, 1);
  }
}

int toRaw(lua_State* lua) { return pushString(lua, rawBytes(checkUstring(lua, 1))); }

int fromRaw(lua_State* lua) {
  // Refuses numbers, which Lua's string functions would otherwise turn into their digits.
  luaL_checktype(lua, 1, LUA_TSTRING);
  const std::string_view bytes = checkString(lua, 1);
  if (bytes.size() % sizeof(char16_t) != 0) {
    raiseArgumentError(lua, 1, "invalid length for a raw ustring");
  }
  return internRawUstring(lua, bytes);
}

// Counts what the pool holds at this moment, including ustrings that nothing uses any more but
// that have not been collected yet.
int poolSize(lua_State* lua) {
  lua_Integer count = 0;
  lua_Integer units = 0;
  // A collection during the walk could drop weak entries between the two sums, so the collector
  // rests until the loop is done.
  lua_gc(lua, LUA_GCSTOP, 0);
  for (lua_pushnil(lua); lua_next(lua, kPoolUpvalue); lua_pop(lua, 1)) {
    ++count;
    units += lua_objlen(lua, -1) / sizeof(char16_t);
  }
  lua_gc(lua, LUA_GCRESTART, 0);
  lua_pushinteger(lua, count);
  lua_pushinteger(lua, units);
  return 2;
}

// Lua calls an operator's metamethod when either operand has it, so the ustring may be on one side
// only. Both are tested, and the error speaks of operands instead of an argument number.
std::pair<std::u16string_view, std::u16string_view> checkOperands(lua_State* lua,
                                                                  const char* complaint) {
  const std::optional<std::u16string_view> a = toUstring(lua, 1);
  const std::optional<std::u16string_view> b = toUstring(lua, 2);
  if (!a || !b) raiseError(lua, complaint);
  return {*a, *b};
}

int concatOperands(lua_State* lua) {
  const auto [a, b] = checkOperands(lua, "ustrings can only be concatenated to other ustrings");
  return internUstring(lua, std::u16string(a).append(b));
}

int compareOperands(lua_State* lua) {
  const auto [a, b] = checkOperands(lua, "ustrings can only be compared to other ustrings");
  return compareCodePoints(a, b);
}

constexpr luaL_Reg kFunctions[] = {
    {"decode", decode},
    {"encode", encode},
    {"unescape", unescape},
    {"isustring", isUstring},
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
    {"format", format},
    {"match", match},
    {"gsub", gsub},
    {"find", find},
    {"gmatch", gmatch},
    {"tconcat", concatTable},
    {"toraw", toRaw},
    {"fromraw", fromRaw},
    {"poolsize", poolSize},
    {"__call", callModule},
};

constexpr luaL_Reg kOperators[] = {
    {"__concat", concatOperands},
    {"__lt", Ordering<compareOperands>::lessThan},
    {"__le", Ordering<compareOperands>::lessOrEqual},
};

// `module` must be an absolute index, as values are pushed before it is used. The module must
// already have its functions, because `encode` and `len` are fetched from it.
void fillMetatable(lua_State* lua, int module) {
  pushUstringMetatable(lua);
  setUstringFunctions(lua, kOperators);
  lua_pushvalue(lua, module);
  // Lets scripts call the module's functions as methods, as in `text:len()`.
  lua_setfield(lua, -2, "__index");
  lua_getfield(lua, module, "encode");
  // tostring() passes the value alone, so encode() falls back to its default character set.
  lua_setfield(lua, -2, "__tostring");
  lua_getfield(lua, module, "len");
  lua_setfield(lua, -2, "__len");
  lua_pop(lua, 1);
}

// Only a function of the module has the upvalues that interning needs.
void setEmpty(lua_State* lua, int module) {
  lua_getfield(lua, module, "fromraw");
  lua_pushliteral(lua, "");
  lua_call(lua, 1, 1);
  // The module's reference is a strong one, so this ustring stays in the pool as long as the
  // module does.
  lua_setfield(lua, module, "empty");
}

int open(lua_State* lua) {
  // Comes first, since both steps below look up functions in the finished table.
  registerUstringModule(lua, kUstringModule, kFunctions);
  const int module = lua_gettop(lua);
  fillMetatable(lua, module);
  setEmpty(lua, module);
  // As its own metatable, the module can be called.
  lua_pushvalue(lua, module);
  lua_setmetatable(lua, module);
  return 1;
}

}  // namespace
}  // namespace qel::icu_lua::ustring

int qel::luaopen_icu_ustring(lua_State* lua) { return icu_lua::ustring::open(lua); }
