// Lua's patterns over code points.
//
// The matcher walks pattern and subject together, reading the pattern as it goes, so a malformed
// piece is an error only once a match gets that far. A quantified item that could have taken
// another number of code points leaves a choice behind. When a later item fails, the latest choice
// moves by one code point (back for `*`, `+` and `?`, forward for `-`) and the walk goes on from
// there; a choice that cannot move is dropped.
//
// There is at most one choice for each quantifier of the pattern, and they are kept in a list, so
// neither a long subject nor a long pattern deepens the call stack.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "icu_lua/lua_values.h"
#include "icu_lua/pattern_item.h"
#include "icu_lua/position.h"

namespace qel::icu_lua {

constexpr int kMaxCaptures = 32;

struct Capture {
  Range range;
  bool isPosition;
};

// The captures of the match under way, and after a success those of the match.
struct IterMatchState {
  int level = 0;      // captures opened so far
  uint32_t open = 0;  // a bit for each of them that is not closed
  Range match = {};
  std::array<Capture, kMaxCaptures> captures;

  bool isOpen(int index) const { return (open >> index) & 1; }
};

// What a '^' at the start of a pattern means.
enum class Caret { kAnchor, kLiteral };

template <class Text>
class Matcher {
 public:
  Matcher(lua_State* lua, Text subject, Text pattern, Caret caret)
      : lua_(lua), subject_(subject), pattern_(pattern) {
    const Step first = pattern_.next(0);
    if (caret == Caret::kAnchor && first.codePoint == '^') {
      body_ = first.to;
    } else {
      firstLiteral_ = requiredAsciiLiteral(first);
    }
  }

  const Text& subject() const { return subject_; }
  const IterMatchState& state() const { return state_; }
  bool isAnchored() const { return body_ != 0; }

  // Tries the pattern at `from` and, unless it is anchored, at each later position.
  bool iterMatchAt(Position from) {
    for (;; from = subject_.next(from).to) {
      if (firstLiteral_) from = subject_.findAscii(*firstLiteral_, from);
      if (iterDoMatch(from)) return true;
      if (isAnchored() || from == subject_.end()) return false;
    }
  }

 private:
  struct Choice {
    PatternItem item;
    bool shortestFirst;
    Position rest;   // of the pattern
    Position at;     // where in the subject the rest was last tried
    Position floor;  // longest first: the last place to try
    int level;
    uint32_t open;
  };

  // The character that every match starts with, where that is plain to see.
  std::optional<char> requiredAsciiLiteral(Step first) const {
    constexpr std::string_view kSpecial = "$.()[%";
    const UChar32 c = first.codePoint;
    if (c == kEndOfText || c >= kAsciiLimit) return std::nullopt;
    if (kSpecial.find(static_cast<char>(c)) != kSpecial.npos) return std::nullopt;
    const UChar32 quantifier = pattern_.next(first.to).codePoint;
    if (quantifier == '*' || quantifier == '-' || quantifier == '?') return std::nullopt;
    return static_cast<char>(c);
  }

  bool iterDoMatch(Position start) {
    state_.level = 0;
    state_.open = 0;
    choices_.clear();
    subjectAt_ = start;
    patternAt_ = body_;
    while (patternAt_ != pattern_.end()) {
      if (!matchNextPiece() && !backtrack()) return false;
    }
    state_.match = {start, subjectAt_};
    return true;
  }

  UChar32 takeFromPattern() {
    const Step step = pattern_.next(patternAt_);
    patternAt_ = step.to;
    return step.codePoint;
  }

  bool skipInPattern(UChar32 wanted) {
    const Step step = pattern_.next(patternAt_);
    if (step.codePoint == wanted) patternAt_ = step.to;
    return step.codePoint == wanted;
  }

  bool matchNextPiece() {
    const Step first = pattern_.next(patternAt_);
    patternAt_ = first.to;
    switch (first.codePoint) {
      case '(': iterStartCapture(/*isPosition=*/skipInPattern(')')); return true;
      case ')': iterEndCapture(); return true;
      case '$':
        if (patternAt_ == pattern_.end()) return subjectAt_ == subject_.end();
        break;
      case '%': {
        const UChar32 escaped = takeFromPattern();
        if (escaped == 'b') return iterMatchBalance();
        if (escaped == 'f') return matchFrontier();
        if (isDigit(escaped)) return iterMatchCapture(escaped - '1');
        break;
      }
    }
    return matchQuantified(iterClassEnd(lua_, pattern_, first));
  }

  bool matchQuantified(const PatternItem& item) {
    patternAt_ = item.end;
    switch (takeFromPattern()) {
      case '?': matchOptional(item); return true;
      case '-': iterMinExpand(item); return true;
      case '*': iterMaxExpand(item); return true;
      case '+':
        if (!stepOver(item, subjectAt_)) return false;
        iterMaxExpand(item);
        return true;
      default: patternAt_ = item.end; return stepOver(item, subjectAt_);
    }
  }

  // Moves `at` over one code point of the subject, if that matches the item.
  bool stepOver(const PatternItem& item, Position& at) const {
    const Step step = subject_.next(at);
    if (step.codePoint == kEndOfText || !iterSingleMatch(step.codePoint, pattern_, item)) {
      return false;
    }
    at = step.to;
    return true;
  }

  void matchOptional(const PatternItem& item) {
    const Position floor = subjectAt_;
    if (stepOver(item, subjectAt_)) leaveChoice(item, /*shortestFirst=*/false, floor);
  }

  void iterMaxExpand(const PatternItem& item) {
    const Position floor = subjectAt_;
    while (stepOver(item, subjectAt_)) continue;
    if (subjectAt_ != floor) leaveChoice(item, /*shortestFirst=*/false, floor);
  }

  void iterMinExpand(const PatternItem& item) {
    leaveChoice(item, /*shortestFirst=*/true, subjectAt_);
  }

  void leaveChoice(const PatternItem& item, bool shortestFirst, Position floor) {
    if (patternAt_ == pattern_.end()) return;  // nothing is left that could fail
    choices_.push_back(
        {item, shortestFirst, patternAt_, subjectAt_, floor, state_.level, state_.open});
  }

  bool backtrack() {
    for (; !choices_.empty(); choices_.pop_back()) {
      Choice& choice = choices_.back();
      if (!(choice.shortestFirst ? stepOver(choice.item, choice.at) : stepBack(choice))) continue;
      patternAt_ = choice.rest;
      subjectAt_ = choice.at;
      // A capture that was closed at the time of the choice has not changed since.
      state_.level = choice.level;
      state_.open = choice.open;
      return true;
    }
    return false;
  }

  bool stepBack(Choice& choice) const {
    if (choice.at == choice.floor) return false;
    // The floor lies inside a character when the search began between two surrogates.
    choice.at = std::max(subject_.previous(choice.at).to, choice.floor);
    return true;
  }

  void iterStartCapture(bool isPosition) {
    if (state_.level == kMaxCaptures) raiseError(lua_, "too many captures");
    if (!isPosition) state_.open |= 1u << state_.level;
    state_.captures[state_.level++] = {{subjectAt_, subjectAt_}, isPosition};
  }

  void iterEndCapture() {
    if (state_.open == 0) raiseError(lua_, "invalid pattern capture");
    const int latest = static_cast<int>(std::bit_width(state_.open)) - 1;
    state_.open &= ~(1u << latest);
    state_.captures[latest].range.end = subjectAt_;
  }

  bool iterMatchBalance() {
    const UChar32 opening = takeFromPattern();
    const UChar32 closing = takeFromPattern();
    if (closing == kEndOfText) raiseError(lua_, "unbalanced pattern");
    Step step = subject_.next(subjectAt_);
    if (step.codePoint != opening) return false;
    for (int depth = 1; depth > 0;) {
      step = subject_.next(step.to);
      if (step.codePoint == kEndOfText) return false;
      if (step.codePoint == closing) {
        --depth;
      } else if (step.codePoint == opening) {
        ++depth;
      }
    }
    subjectAt_ = step.to;
    return true;
  }

  bool matchFrontier() {
    if (!skipInPattern('[')) raiseError(lua_, "missing '[' after '%%f' in pattern");
    const PatternItem set = readSet(lua_, pattern_, patternAt_);
    patternAt_ = set.end;
    const UChar32 previous = subjectAt_ == 0 ? 0 : subject_.previous(subjectAt_).codePoint;
    return !iterSingleMatch(previous, pattern_, set) &&
           iterSingleMatch(subject_.next(subjectAt_).codePoint, pattern_, set);
  }

  bool iterMatchCapture(int index) {
    if (index < 0 || index >= state_.level || state_.isOpen(index)) {
      raiseError(lua_, "invalid capture index");
    }
    const Capture& capture = state_.captures[index];
    if (capture.isPosition) return false;
    for (Position at = capture.range.start; at < capture.range.end;) {
      const Step captured = subject_.next(at);
      const Step current = subject_.next(subjectAt_);
      if (captured.codePoint != current.codePoint) return false;
      at = captured.to;
      subjectAt_ = current.to;
    }
    return true;
  }

  lua_State* lua_;
  Text subject_;
  Text pattern_;
  Position body_ = 0;  // the pattern behind its anchor
  std::optional<char> firstLiteral_;

  Position subjectAt_ = 0;
  Position patternAt_ = 0;
  IterMatchState state_;
  std::vector<Choice> choices_;
};

}  // namespace qel::icu_lua
