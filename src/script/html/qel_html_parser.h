#pragma once

#include <string_view>

#include "htmlparse/html_parser.h"
#include "script/html/html_normalizer.h"
#include "script/html/parsing_processor.h"
#include "script/html/unit_conversion.h"

namespace qel {

// Tokenizer, normaliser and processor in a row. Each keeps its state from one chunk to the next.
class QelHtmlParser {
 public:
  QelHtmlParser() : normalizer_(processor_), tokenizer_(&normalizer_) {}

  // Feeds the bytes from `start` until they run out or a callback asks to stop, and returns the
  // offset reached. Must not be called from one of its callbacks.
  size_t feedHtml(std::string_view html, size_t start, const TagFilter& filter,
                  ParserCallbacks& callbacks, bool flush);

 private:
  ParsingProcessor processor_;
  HtmlNormalizer<ParsingProcessor, TruncatingWcharTagToCharConv> normalizer_;
  ap::HtmlParser tokenizer_;
};

}  // namespace qel
