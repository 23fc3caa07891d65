// `find`, `match` and `gmatch` for either string module. `Strings` says what the module's strings
// are: it has the type `Text`, and `pushCapture(lua, view)` makes a script value of a piece of one.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "icu_lua/lua_values.h"
#include "icu_lua/matcher.h"
#include "icu_lua/position.h"

namespace qel::icu_lua {

constexpr int kSubjectArgument = 1;
constexpr int kPatternArgument = 2;
constexpr int kInitArgument = 3;
constexpr int kGmatchStateUpvalue = 3;

// Turns positions into indexes. In UTF-8 that takes counting, so each count goes on from the
// last: an iteration over a whole page stays linear.
struct IndexCounter {
  Position position = 0;
  int32_t index = 0;

  template <class Text>
  int32_t indexOf(const Text& text, Position wanted) {
    index +=
        wanted < position ? -text.unitsIn({wanted, position}) : text.unitsIn({position, wanted});
    position = wanted;
    return index;
  }
};

// A pattern without captures has the whole match as its only one.
inline int captureCount(const IterMatchState& state) { return std::max(state.level, 1); }

inline Capture finishedCapture(lua_State* lua, const IterMatchState& state, int index) {
  if (state.level == 0) return {state.match, /*isPosition=*/false};
  if (state.isOpen(index)) raiseError(lua, "unfinished captures in pattern");
  return state.captures[index];
}

// Without a counter, a position capture is pushed as the empty text.
template <class Strings>
int iterPushCaptures(lua_State* lua, const Matcher<typename Strings::Text>& matcher,
                     IndexCounter* counter) {
  const int count = captureCount(matcher.state());
  luaL_checkstack(lua, count + LUA_MINSTACK, "too many captures");
  for (int index = 0; index < count; ++index) {
    const Capture capture = finishedCapture(lua, matcher.state(), index);
    if (capture.isPosition && counter) {
      lua_pushinteger(lua, counter->indexOf(matcher.subject(), capture.range.start) + 1);
    } else {
      Strings::pushCapture(lua, matcher.subject().slice(capture.range));
    }
  }
  return count;
}

enum class Report { kCaptures, kBoundsAndCaptures };

template <class Strings, class Text = typename Strings::Text>
int iterFind(lua_State* lua, Text subject, Text pattern, Report report) {
  const int init = luaL_optint(lua, kInitArgument, 0);
  const Position from = startOf(subject, init);
  Matcher matcher(lua, subject, pattern, Caret::kAnchor);
  if (!matcher.iterMatchAt(from)) return pushNil(lua);

  IndexCounter counter;
  if (init > 0 && from != subject.end()) counter = {from, init - 1};
  if (report == Report::kCaptures) return iterPushCaptures<Strings>(lua, matcher, &counter);

  const IterMatchState& state = matcher.state();
  lua_pushinteger(lua, counter.indexOf(subject, state.match.start) + 1);
  lua_pushinteger(lua, counter.indexOf(subject, state.match.end));
  return 2 + (state.level == 0 ? 0 : iterPushCaptures<Strings>(lua, matcher, &counter));
}

// The iterator's other upvalues keep the two texts alive.
template <class Text>
struct GmatchState {
  Text subject;
  Text pattern;
  Position nextSearch = 0;
  bool finished = false;
  IndexCounter counter = {};
};

template <class Text>
void pushGmatchState(lua_State* lua, Text subject, Text pattern) {
  static_assert(std::is_trivially_destructible_v<GmatchState<Text>>, "it has no finaliser");
  new (lua_newuserdata(lua, sizeof(GmatchState<Text>))) GmatchState<Text>{subject, pattern};
}

template <class Strings>
int iterGmatch(lua_State* lua) {
  auto& gmatch = *static_cast<GmatchState<typename Strings::Text>*>(
      lua_touserdata(lua, lua_upvalueindex(kGmatchStateUpvalue)));
  Matcher matcher(lua, gmatch.subject, gmatch.pattern, Caret::kLiteral);
  if (gmatch.finished || !matcher.iterMatchAt(gmatch.nextSearch)) {
    gmatch.finished = true;
    return 0;
  }
  const Range match = matcher.state().match;
  gmatch.finished = match.start == gmatch.subject.end();
  gmatch.nextSearch = match.start == match.end ? gmatch.subject.next(match.end).to : match.end;
  return iterPushCaptures<Strings>(lua, matcher, &gmatch.counter);
}

}  // namespace qel::icu_lua
