// What HTML says about particular tags. All names are in lower case.
#pragma once

#include <span>
#include <string_view>

namespace qel {

// An element without content or end tag.
bool isVoidTag(std::string_view name);

// An element that may stand in the middle of a word.
bool isInlineTag(std::string_view name);

// An element that ends when one of its closers starts.
struct ImpliedEndRule {
  std::string_view tag;
  std::span<const std::string_view> closers;

  bool isClosedBy(std::string_view name) const;
};

// Null when the tag has no rule.
const ImpliedEndRule* impliedEndRule(std::string_view name);

}  // namespace qel
