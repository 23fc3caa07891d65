// `gsub` for either string module. Besides what a search needs, `Strings` has:
//   toText(lua, index)       the value there if it is a text of the module's kind
//   kKeepsEscapingPercent    whether "%x" in a replacement text gives "%x", or just "x"
//   kExpectedReplacement     the complaint about a replacement of the wrong type
//   onForeignResult(lua)     called when a function or table gives neither a text nor false
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "icu_lua/character_classes.h"
#include "icu_lua/lua_values.h"
#include "icu_lua/matcher.h"
#include "icu_lua/pattern_search.h"

namespace qel::icu_lua {

constexpr int kReplacementArgument = 3;
constexpr int kLimitArgument = 4;

inline int optReplacementLimit(lua_State* lua) {
  return luaL_optint(lua, kLimitArgument, std::numeric_limits<int>::max());
}

template <class Strings>
class Replacer {
 public:
  using Text = typename Strings::Text;
  using View = typename Text::View;

  Replacer(lua_State* lua, Text subject, Text pattern)
      : lua_(lua), subject_(subject), matcher_(lua, subject, pattern, Caret::kAnchor) {}

  // Pushes the new text and the number of replacements.
  int iterGsub(int limit) {
    int count = 0;
    Position copied = 0;
    for (Position from = 0; count < limit && matcher_.iterMatchAt(from);) {
      const Range match = matcher_.state().match;
      addText({copied, match.start});
      addValue();
      ++count;
      copied = match.end;
      if (matcher_.isAnchored() || match.start == subject_.end()) break;
      from = match.start == match.end ? subject_.next(match.end).to : match.end;
    }
    addText({copied, subject_.end()});
    Strings::pushCapture(lua_, output_);
    lua_pushinteger(lua_, count);
    return 2;
  }

 private:
  void add(View text) {
    checkResultSize(lua_, (output_.size() + text.size()) * sizeof(typename Text::Char));
    output_ += text;
  }

  void addText(Range range) { add(subject_.slice(range)); }

  void addValue() {
    if (const std::optional<View> text = Strings::toText(lua_, kReplacementArgument)) {
      addExpanded(*text);
    } else if (lua_isfunction(lua_, kReplacementArgument)) {
      lua_pushvalue(lua_, kReplacementArgument);
      lua_call(lua_, iterPushCaptures<Strings>(lua_, matcher_, /*counter=*/nullptr), 1);
      addAndPopResult();
    } else if (lua_istable(lua_, kReplacementArgument)) {
      Strings::pushCapture(lua_, subject_.slice(matcher_.state().match));
      lua_gettable(lua_, kReplacementArgument);
      addAndPopResult();
    } else {
      raiseArgumentError(lua_, kReplacementArgument, Strings::kExpectedReplacement);
    }
  }

  // A '%' at the very end escapes nothing and stays.
  void addExpanded(View text) {
    for (size_t at; (at = text.find('%')) != View::npos && at + 1 < text.size();) {
      add(text.substr(0, at));
      if (isDigit(text[at + 1])) {
        addCapture(text[at + 1] - '0');
      } else {
        add(Strings::kKeepsEscapingPercent ? text.substr(at, 2) : text.substr(at + 1, 1));
      }
      text.remove_prefix(at + 2);
    }
    add(text);
  }

  void addCapture(int number) {
    const IterMatchState& state = matcher_.state();
    if (number > captureCount(state)) raiseError(lua_, "invalid capture index");
    addText(number == 0 ? state.match : finishedCapture(lua_, state, number - 1).range);
  }

  void addAndPopResult() {
    if (!lua_toboolean(lua_, -1)) {
      addText(matcher_.state().match);
    } else if (const std::optional<View> text = Strings::toText(lua_, -1)) {
      add(*text);
    } else {
      Strings::onForeignResult(lua_);
    }
    lua_pop(lua_, 1);
  }

  lua_State* lua_;
  Text subject_;
  Matcher<Text> matcher_;
  std::basic_string<typename Text::Char> output_;
};

}  // namespace qel::icu_lua
