#pragma once

#include <string>
#include <string_view>

#include "htmlparse/attribute_list.h"
#include "script/html/parser_callbacks.h"
#include "script/html/tag_filter.h"

namespace qel {

// Reports the tags that pass the filter, and the text between two of them as one piece. Where a
// tag was filtered out, a space keeps the words on its two sides apart.
class ParsingProcessor {
 public:
  // Lends the processor a filter and callbacks. It takes events only while one of these lives.
  class Attachment {
   public:
    Attachment(ParsingProcessor& processor, const TagFilter& filter, ParserCallbacks& callbacks);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

   private:
    ParsingProcessor& processor_;
  };

  void tagStart(std::string_view name, const ap::AttributeList& attributes);
  void tagEnd(std::string_view name);
  void text(std::u16string_view units);
  void scriptText(std::u16string_view units) { callbacks_->onScriptText(units); }

  void flushText();

 private:
  const TagFilter::Entry* meetTag(std::string_view tag);

  const TagFilter* filter_ = nullptr;
  ParserCallbacks* callbacks_ = nullptr;
  std::string pendingText_;
  bool separatorWanted_ = false;
};

}  // namespace qel
