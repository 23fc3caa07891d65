#include "script/html/tag_rules.h"

#include <algorithm>

namespace qel {
namespace {

constexpr std::string_view kVoidTags[] = {
    "area",   "base", "br",       "col",  "command", "embed",  "hr",    "img", "input",
    "keygen", "link", "menuitem", "meta", "param",   "source", "track", "wbr"};

constexpr std::string_view kInlineTags[] = {"b",     "del", "em",    "font", "i",     "ins",
                                            "label", "s",   "small", "span", "strong"};

constexpr std::string_view kLinkClosers[] = {"a"};

constexpr std::string_view kParagraphClosers[] = {
    "address",    "article", "aside",  "blockquote", "details", "div",  "dl",   "fieldset",
    "figcaption", "figure",  "footer", "form",       "h1",      "h2",   "h3",   "h4",
    "h5",         "h6",      "header", "hgroup",     "hr",      "main", "menu", "nav",
    "ol",         "p",       "pre",    "section",    "table",   "ul"};

constexpr ImpliedEndRule kImpliedEndRules[] = {{"a", kLinkClosers}, {"p", kParagraphClosers}};

// In lists this short most names differ by length or first letter, which beats a binary search.
bool holds(std::span<const std::string_view> names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [name](std::string_view listed) {
    return listed.size() == name.size() && listed.front() == name.front() && listed == name;
  });
}

}  // namespace

bool isVoidTag(std::string_view name) { return holds(kVoidTags, name); }

bool isInlineTag(std::string_view name) { return holds(kInlineTags, name); }

bool ImpliedEndRule::isClosedBy(std::string_view name) const { return holds(closers, name); }

const ImpliedEndRule* impliedEndRule(std::string_view name) {
  for (const ImpliedEndRule& rule : kImpliedEndRules) {
    if (rule.tag == name) return &rule;
  }
  return nullptr;
}

}  // namespace qel
