#include "pipeline/analysers/link_scan.h"

#include <utility>

#include "engine/buffers.h"
#include "pipeline/text_scan.h"

namespace qel {
namespace {

const Regex& hrefPattern() {
  static const Regex pattern(R"((?is)href[[:blank:]]*=[[:blank:]]*"?([^"[:blank:]>]*))");
  return pattern;
}

// Moves everything up to and including the first `stop` over to `to`; without one, the whole piece.
bool moveThrough(std::string_view& piece, char stop, std::string& to) {
  const std::string_view whole = piece;
  const bool found = skipPast(stop, piece);
  to += whole.substr(0, whole.size() - piece.size());
  return found;
}

}  // namespace

LinkScan::LinkScan() : href_(hrefPattern()) {}

std::optional<Link> LinkScan::next(std::string_view& piece) {
  while (!piece.empty()) {
    state_ = step(piece);
    if (state_ == State::kComplete) {
      hasConsumed_ = true;
      link_.text.resize(textSize_);
      return std::exchange(link_, {});
    }
  }
  return std::nullopt;
}

void LinkScan::reset() {
  state_ = State::kOutside;
  release(attributes_);
  release(link_.url);
  release(link_.text);
  hasConsumed_ = false;
}

LinkScan::State LinkScan::step(std::string_view& piece) {
  switch (state_) {
    case State::kOutside:
    case State::kComplete: break;
    case State::kTagName: return readTagName(piece);
    case State::kAttributes: return readAttributes(piece);
    case State::kText: return readText(piece);
    case State::kEndSlash: return readEndTag(piece, '/', State::kEndName);
    case State::kEndName: return readEndTag(piece, 'a', State::kEndBracket);
    case State::kEndBracket: return readEndTag(piece, '>', State::kComplete);
  }
  return skipPast('<', piece) ? State::kTagName : State::kOutside;
}

LinkScan::State LinkScan::readTagName(std::string_view& piece) {
  takeWhile(piece, isAsciiBlank);
  if (piece.empty()) return State::kTagName;
  return takePrefix(piece, "a") ? State::kAttributes : State::kOutside;
}

LinkScan::State LinkScan::readAttributes(std::string_view& piece) {
  if (!moveThrough(piece, '>', attributes_)) return State::kAttributes;
  const bool isLink = href_.find(attributes_);
  if (isLink) {
    link_.url = *href_.group(1);
  } else {
    hasConsumed_ = true;
  }
  attributes_.clear();
  return isLink ? State::kText : State::kOutside;
}

LinkScan::State LinkScan::readText(std::string_view& piece) {
  if (!moveThrough(piece, '<', link_.text)) return State::kText;
  textSize_ = link_.text.size() - 1;
  return State::kEndSlash;
}

// A byte that does not fit is left for the text: it may be the '<' of the real end tag.
LinkScan::State LinkScan::readEndTag(std::string_view& piece, char expected, State onward) {
  link_.text += takeWhile(piece, isAsciiBlank);
  if (piece.empty()) return state_;
  if (toAsciiLower(piece.front()) != expected) return State::kText;
  link_.text += piece.front();
  piece.remove_prefix(1);
  return onward;
}

}  // namespace qel
