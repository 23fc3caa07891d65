#pragma once

#include <optional>

#include "htmlparse/html_parser_impl.h"
#include "htmlparse/js_parser.h"

namespace ap {

// Reports the tags and the text of a page, and the string literals of its script elements.
class HtmlParser {
 public:
  using Handler = HtmlParser_ParserImpl::Handler;

  // Throws Error without a handler.
  explicit HtmlParser(Handler* handler) : factory_(handler) {}

  void feed(char16_t unit) { factory_.tokenizer().feed(unit); }

 private:
  // Joins the two tokenizers: gives each script element a fresh JavaScript scanner, and passes
  // what that finds to the page's handler.
  class JsFactory final : HtmlParser_ParserImpl::JSHandlerCreator,
                          HtmlParser_ParserImpl::JSHandler,
                          JSParser::Handler {
   public:
    explicit JsFactory(HtmlParser::Handler* handler);

    HtmlParser_ParserImpl& tokenizer() { return tokenizer_; }

   private:
    JSHandler& create() override;
    void feed(char16_t unit) override;
    void end() override;
    void units(std::u16string_view piece) override;

    HtmlParser::Handler* handler_;
    std::optional<JSParser> scanner_;
    HtmlParser_ParserImpl tokenizer_;
  };

  JsFactory factory_;
};

}  // namespace ap
