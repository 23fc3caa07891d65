#include "script/html/qel_html_parser.h"

#include <algorithm>

namespace qel {

size_t QelHtmlParser::feedHtml(std::string_view html, size_t start, const TagFilter& filter,
                               ParserCallbacks& callbacks, bool flush) {
  const ParsingProcessor::Attachment attachment(processor_, filter, callbacks);
  size_t offset = std::min(start, html.size());
  while (offset < html.size() && !callbacks.stopRequested()) {
    tokenizer_.feed(toUnit(html[offset++]));
  }
  if (flush && !callbacks.stopRequested()) processor_.flushText();
  callbacks.rethrowHeldError();
  return offset;
}

}  // namespace qel
