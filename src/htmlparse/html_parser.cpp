#include "htmlparse/html_parser.h"

namespace ap {

HtmlParser::JsFactory::JsFactory(HtmlParser::Handler* handler)
    : handler_(handler), tokenizer_(handler, this) {}

HtmlParser_ParserImpl::JSHandler& HtmlParser::JsFactory::create() {
  scanner_.emplace(static_cast<JSParser::Handler*>(this));
  return *this;
}

void HtmlParser::JsFactory::feed(char16_t unit) { scanner_->feed(unit); }

void HtmlParser::JsFactory::end() { scanner_->end(); }

void HtmlParser::JsFactory::units(std::u16string_view piece) { handler_->scriptText(piece); }

}  // namespace ap
