// The pieces of a pattern that match one code point: a literal, `.`, `%x`, `%!x` and `[set]`.
#pragma once

#include "icu_lua/character_classes.h"
#include "icu_lua/lua_values.h"
#include "icu_lua/position.h"

namespace qel::icu_lua {

struct PatternItem {
  enum class Kind { kLiteral, kAny, kPlainClass, kUnicodeClass, kSet, kInvertedSet };

  Kind kind;
  Position end;           // where a quantifier may follow
  UChar32 codePoint = 0;  // the literal, or the letter of the class
  Range members = {};     // of a set
};

// `at` is behind the '['.
template <class Text>
PatternItem readSet(lua_State* lua, const Text& pattern, Position at) {
  const Step first = pattern.next(at);
  const bool inverted = first.codePoint == '^';
  const Position start = inverted ? first.to : at;
  for (at = start;;) {
    const Step step = pattern.next(at);
    if (step.codePoint == kEndOfText) raiseError(lua, "malformed pattern (missing ']')");
    if (step.codePoint == ']') {
      return {.kind = inverted ? PatternItem::Kind::kInvertedSet : PatternItem::Kind::kSet,
              .end = step.to,
              .members = {start, at}};
    }
    at = step.codePoint == '%' ? pattern.next(step.to).to : step.to;
  }
}

// `at` is behind the '%'.
template <class Text>
PatternItem readClass(lua_State* lua, const Text& pattern, Position at) {
  Step letter = pattern.next(at);
  if (letter.codePoint == kEndOfText) raiseError(lua, "malformed pattern (ends with '%%')");
  if (letter.codePoint != '!') return {PatternItem::Kind::kPlainClass, letter.to, letter.codePoint};
  letter = pattern.next(letter.to);
  if (letter.codePoint == kEndOfText) raiseError(lua, "malformed pattern (ends with '%%!')");
  return {PatternItem::Kind::kUnicodeClass, letter.to, letter.codePoint};
}

// Finds the kind and the end of the item whose first code point is `first`.
template <class Text>
PatternItem iterClassEnd(lua_State* lua, const Text& pattern, Step first) {
  switch (first.codePoint) {
    case '.': return {PatternItem::Kind::kAny, first.to};
    case '%': return readClass(lua, pattern, first.to);
    case '[': return readSet(lua, pattern, first.to);
    default: return {PatternItem::Kind::kLiteral, first.to, first.codePoint};
  }
}

// No member reaches over the closing bracket: `[a-]` holds a '-' and `[%!]` a '!'.
template <class Text>
bool matchBracketClass(UChar32 c, const Text& pattern, Range members) {
  Position at = members.start;
  const auto take = [&] {
    const Step step = pattern.next(at);
    at = step.to;
    return step.codePoint;
  };
  const auto takeIfNotLast = [&](UChar32 wanted) {
    const Step step = pattern.next(at);
    if (step.codePoint != wanted || step.to >= members.end) return false;
    at = step.to;
    return true;
  };
  while (at < members.end) {
    if (takeIfNotLast('%')) {
      const auto matches = takeIfNotLast('!') ? matchesUnicodeClass : matchesPlainClass;
      if (matches(c, take())) return true;
    } else {
      const UChar32 low = take();
      const UChar32 high = takeIfNotLast('-') ? take() : low;
      if (low <= c && c <= high) return true;
    }
  }
  return false;
}

template <class Text>
bool iterSingleMatch(UChar32 c, const Text& pattern, const PatternItem& item) {
  switch (item.kind) {
    case PatternItem::Kind::kLiteral: return c == item.codePoint;
    case PatternItem::Kind::kPlainClass: return matchesPlainClass(c, item.codePoint);
    case PatternItem::Kind::kUnicodeClass: return matchesUnicodeClass(c, item.codePoint);
    case PatternItem::Kind::kSet: return matchBracketClass(c, pattern, item.members);
    case PatternItem::Kind::kInvertedSet: return !matchBracketClass(c, pattern, item.members);
    case PatternItem::Kind::kAny: break;
  }
  return true;
}

}  // namespace qel::icu_lua
