/*
 * Binds the shared pattern code to ustrings. Each function checks subject and pattern, wraps them
 * as borrowed UTF-16 texts and passes them to the search or replacement templates, which push
 * their results through `Ustrings`. A plain find skips the matcher and lets ICU search. The texts
 * are not copied, so their userdata must outlive the work; for gmatch() that means the iterator
 * has to hold them.
 */
#include <unicode/ustring.h>

#include "icu_lua/pattern_replace.h"
#include "icu_lua/pattern_search.h"
#include "icu_lua/ustring.h"
#include "icu_lua/ustring_functions.h"
#include "icu_lua/utf16_text.h"

namespace qel::icu_lua::ustring {
namespace {

constexpr int kPlainArgument = 4;

struct Ustrings {
  using Text = Utf16Text;

  // A replacement of "%-" thus gives both characters, while "%1" still inserts the first capture.
  static constexpr bool kKeepsEscapingPercent = true;
  static constexpr const char* kExpectedReplacement = "ustring/function/table expected";
  static constexpr auto pushCapture = internUstring;
  static constexpr auto toText = toUstring;

  static void onForeignResult(lua_State* lua) {
    raiseError(lua, "replacement function/table must either yield a ustring or nil/false");
  }
};

// Valid while arguments 1 and 2 stay on the stack, or are held elsewhere.
struct Arguments {
  explicit Arguments(lua_State* lua)
      : subject(checkUstring(lua, kSubjectArgument)),
        pattern(checkUstring(lua, kPatternArgument)) {}

  Utf16Text subject;
  Utf16Text pattern;
};

int findPlain(lua_State* lua) {
  const std::u16string_view subject = checkUstring(lua, kSubjectArgument);
  const std::u16string_view wanted = checkUstring(lua, kPatternArgument);
  const std::u16string_view rest =
      subject.substr(startOf(Utf16Text(subject), luaL_optint(lua, kInitArgument, 0)));
  const char16_t* found =
      u_strFindFirst(rest.data(), icuLength(rest), wanted.data(), icuLength(wanted));
  if (!found) return pushNil(lua);
  // Measured from the whole subject, not from `rest`. Finding "ca" in "abcabc" from index 2 gives
  // 2 here, and so the bounds 3 and 4.
  const ptrdiff_t index = found - subject.data();
  lua_pushinteger(lua, index + 1);
  lua_pushinteger(lua, index + icuLength(wanted));
  return 2;
}

}  // namespace

int find(lua_State* lua) {
  if (lua_toboolean(lua, kPlainArgument)) return findPlain(lua);
  const Arguments texts(lua);
  return iterFind<Ustrings>(lua, texts.subject, texts.pattern, Report::kBoundsAndCaptures);
}

int match(lua_State* lua) {
  const Arguments texts(lua);
  return iterFind<Ustrings>(lua, texts.subject, texts.pattern, Report::kCaptures);
}

int gmatch(lua_State* lua) {
  const Arguments texts(lua);
  // What is pushed above this becomes the upvalues, so the order matters: metatable 1, pool 2,
  // state 3, then the two texts.
  const int base = lua_gettop(lua);
  lua_pushvalue(lua, kMetatableUpvalue);
  lua_pushvalue(lua, kPoolUpvalue);
  pushGmatchState(lua, texts.subject, texts.pattern);
  lua_pushvalue(lua, kSubjectArgument);
  lua_pushvalue(lua, kPatternArgument);
  lua_pushcclosure(lua, iterGmatch<Ustrings>, lua_gettop(lua) - base);
  return 1;
}

int gsub(lua_State* lua) {
  const Arguments texts(lua);
  const int limit = optReplacementLimit(lua);
  // Refuses a foreign userdata at once. Other wrong types are noticed only when a match needs its
  // replacement.
  if (lua_isuserdata(lua, kReplacementArgument)) checkUstring(lua, kReplacementArgument);
  return Replacer<Ustrings>(lua, texts.subject, texts.pattern).iterGsub(limit);
}

}  // namespace qel::icu_lua::ustring
