#include "script/html/parsing_processor.h"

#include <utility>

#include "engine/ascii.h"
#include "script/html/tag_rules.h"
#include "script/html/unit_conversion.h"

namespace qel {

ParsingProcessor::Attachment::Attachment(ParsingProcessor& processor, const TagFilter& filter,
                                         ParserCallbacks& callbacks)
    : processor_(processor) {
  processor_.filter_ = &filter;
  processor_.callbacks_ = &callbacks;
}

ParsingProcessor::Attachment::~Attachment() {
  processor_.filter_ = nullptr;
  processor_.callbacks_ = nullptr;
}

void ParsingProcessor::tagStart(std::string_view name, const ap::AttributeList& attributes) {
  if (const auto* wanted = meetTag(name)) callbacks_->onTagStart(name, attributes, *wanted);
}

void ParsingProcessor::tagEnd(std::string_view name) {
  if (meetTag(name)) callbacks_->onTagEnd(name);
}

void ParsingProcessor::text(std::u16string_view units) {
  if (units.empty()) return;
  if (std::exchange(separatorWanted_, false) && !pendingText_.empty() &&
      !isAsciiSpace(pendingText_.back()) && !ap::isSpace(units.front())) {
    pendingText_ += ' ';
  }
  appendAsBytes(units, pendingText_);
}

void ParsingProcessor::flushText() {
  if (pendingText_.empty()) return;
  callbacks_->onText(pendingText_);
  pendingText_.clear();
}

// Does to the pending text what a start or an end of the tag does. Returns the tag's filter
// entry, or null when it is not reported.
const TagFilter::Entry* ParsingProcessor::meetTag(std::string_view tag) {
  const TagFilter::Entry* const entry = filter_->find(tag);
  if (entry) {
    flushText();
  } else {
    separatorWanted_ = !isInlineTag(tag);
  }
  return entry;
}

}  // namespace qel
