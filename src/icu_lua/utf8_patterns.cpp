#include "icu_lua/pattern_replace.h"
#include "icu_lua/pattern_search.h"
#include "icu_lua/utf8_functions.h"
#include "icu_lua/utf8_text.h"

namespace qel::icu_lua::utf8 {
namespace {

struct Utf8Strings {
  using Text = Utf8Text;

  static constexpr bool kKeepsEscapingPercent = false;
  static constexpr const char* kExpectedReplacement = "string/function/table expected";
  static constexpr auto pushCapture = pushString;

  static std::optional<std::string_view> toText(lua_State* lua, int index) {
    size_t size = 0;
    const char* bytes = lua_tolstring(lua, index, &size);
    if (!bytes) return std::nullopt;
    return std::string_view(bytes, size);
  }

  // Such a value deletes the match.
  static void onForeignResult(lua_State*) {}
};

struct Arguments {
  explicit Arguments(lua_State* lua)
      : subject(checkString(lua, kSubjectArgument)), pattern(checkString(lua, kPatternArgument)) {}

  Utf8Text subject;
  Utf8Text pattern;
};

}  // namespace

int find(lua_State* lua) {
  const Arguments texts(lua);
  return iterFind<Utf8Strings>(lua, texts.subject, texts.pattern, Report::kBoundsAndCaptures);
}

int match(lua_State* lua) {
  const Arguments texts(lua);
  return iterFind<Utf8Strings>(lua, texts.subject, texts.pattern, Report::kCaptures);
}

int gmatch(lua_State* lua) {
  const Arguments texts(lua);
  lua_settop(lua, kPatternArgument);
  pushGmatchState(lua, texts.subject, texts.pattern);
  lua_pushcclosure(lua, iterGmatch<Utf8Strings>, lua_gettop(lua));
  return 1;
}

int gsub(lua_State* lua) {
  const Arguments texts(lua);
  const int limit = optReplacementLimit(lua);
  return Replacer<Utf8Strings>(lua, texts.subject, texts.pattern).iterGsub(limit);
}

}  // namespace qel::icu_lua::utf8
