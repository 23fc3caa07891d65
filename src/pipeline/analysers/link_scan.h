#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/regex.h"

namespace qel {

struct Link {
  std::string url;
  std::string text;  // with any markup in it

  bool operator==(const Link&) const = default;
};

// Finds the links of a page that arrives in pieces. A link opens with any tag whose name begins
// with 'a' and that has an href, and runs to the next </a>.
//
// Patterns define this (tests/pipeline/scans_test.cpp), but they would read an unclosed link again
// with every piece. This state machine reads each byte once, and keeps only the link that it is in.
class LinkScan {
 public:
  LinkScan();

  // Takes bytes off the piece until a link is complete. Answers nothing once the piece is used up.
  std::optional<Link> next(std::string_view& piece);

  // Whether any link, or any such tag without an href, has come to its end.
  bool hasConsumed() const { return hasConsumed_; }

  void reset();

 private:
  enum class State {
    kOutside,
    kTagName,     // behind '<'
    kAttributes,  // behind "<a"
    kText,
    kEndSlash,    // behind a '<' in the text
    kEndName,     // behind "</"
    kEndBracket,  // behind "</a"
    kComplete,
  };

  State step(std::string_view& piece);
  State readTagName(std::string_view& piece);
  State readAttributes(std::string_view& piece);
  State readText(std::string_view& piece);
  State readEndTag(std::string_view& piece, char expected, State onward);

  RegexSearch href_;
  State state_ = State::kOutside;
  std::string attributes_;
  Link link_;            // its text ends with as much of a possible end tag as has been read
  size_t textSize_ = 0;  // without that
  bool hasConsumed_ = false;
};

}  // namespace qel
