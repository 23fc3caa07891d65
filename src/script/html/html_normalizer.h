#pragma once

#include <string_view>

#include "htmlparse/html_parser.h"
#include "script/html/open_tag_stack.h"
#include "script/html/tag_rules.h"

namespace qel {

// Repairs the tag structure as browsers do in the common cases, so that every end that the
// processor sees matches the latest start that has had none. NameConv makes names into bytes.
template <class Processor, class NameConv>
class HtmlNormalizer final : public ap::HtmlParser::Handler {
 public:
  explicit HtmlNormalizer(Processor& processor) : processor_(processor) {}

  void tagStart(std::u16string_view written, const ap::AttributeList& attributes) override {
    if (written.empty() || written.front() == u'!') return;
    const std::string_view name = convertName_(written);
    if (name == "body") close("head");
    if (impliesEndOfTop(name)) closeTop();
    processor_.tagStart(name, attributes);
    if (isVoidTag(name)) {
      processor_.tagEnd(name);
    } else {
      open_.push(name);
    }
  }

  void tagEnd(std::u16string_view written) override {
    const std::string_view name = convertName_(written);
    if (!isVoidTag(name)) close(name);
  }

  void text(std::u16string_view units) override { processor_.text(units); }
  void scriptText(std::u16string_view units) override { processor_.scriptText(units); }

 private:
  bool impliesEndOfTop(std::string_view name) const {
    return !open_.empty() && open_.top().rule && open_.top().rule->isClosedBy(name);
  }

  // Ends the innermost element of that name, if there is one, and all that are open inside it.
  void close(std::string_view name) {
    if (!open_.holds(name)) return;
    while (open_.top().name != name) closeTop();
    closeTop();
  }

  void closeTop() {
    processor_.tagEnd(open_.top().name);
    open_.pop();
  }

  Processor& processor_;
  NameConv convertName_;
  OpenTagStack open_;
};

}  // namespace qel
