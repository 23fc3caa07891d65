// The scanner knows just enough JavaScript to tell a quote that opens a literal from one in a
// comment or a regular expression. Whether a slash divides or opens a pattern is a guess from what
// stands before it: at the start, or after one of ( , ; = it opens a pattern.
//
//   ScriptState -+- ScriptStringState --- EscScriptStringState
//                +- ScriptDiv -+- ScriptOLComment
//                              +- ScriptMLComment
//                              +- RegexpState
#include "htmlparse/js_parser.h"

#include "htmlparse/error.h"

namespace ap {

class JSParser::ParserImpl::EscScriptStringState final : public state_t {
  Transition process(ParserImpl& parser, char16_t unit) override {
    parser.handler->units({&unit, 1});
    return pop<1>;
  }
};

template <char16_t kQuote>
class JSParser::ParserImpl::ScriptStringState final : public state_t {
  Transition process(ParserImpl& parser, char16_t unit) override {
    piece_.append(unit);
    if (unit == u'\\' || unit == kQuote || piece_.full()) leave(parser);
    if (unit == u'\\') return push<EscScriptStringState>;
    return unit == kQuote ? pop<1> : stay;
  }

  void leave(ParserImpl& parser) override { parser.handler->units(piece_.take()); }

  UnitBuffer piece_;
};

class JSParser::ParserImpl::ScriptOLComment final : public state_t {
  Transition process(ParserImpl&, char16_t unit) override { return unit == u'\n' ? pop<2> : stay; }
};

class JSParser::ParserImpl::ScriptMLComment final : public state_t {
  Transition process(ParserImpl&, char16_t unit) override {
    if (starSeen_ && unit == u'/') return pop<2>;
    starSeen_ = unit == u'*';
    return stay;
  }

  bool starSeen_ = false;
};

class JSParser::ParserImpl::RegexpState final : public state_t {
  Transition process(ParserImpl&, char16_t unit) override {
    if (std::exchange(escape_, false)) return stay;
    if (unit == u'\n' || unit == u'/') return pop<2>;
    escape_ = unit == u'\\';
    return stay;
  }

  bool escape_ = false;
};

class JSParser::ParserImpl::ScriptDiv final : public state_t {
  Transition process(ParserImpl& parser, char16_t unit) override {
    if (unit == u'/') return push<ScriptOLComment>;
    if (unit == u'*') return push<ScriptMLComment>;
    return parser.division ? popAndRefeed : push<RegexpState>;
  }
};

class JSParser::ParserImpl::ScriptState final : public state_t {
  Transition process(ParserImpl& parser, char16_t unit) override {
    switch (unit) {
      case u'\t':
      case u'\n':
      case u'\r':
      case u' ': return stay;
      case u'"': return push<ScriptStringState<u'"'>>;
      case u'\'': return push<ScriptStringState<u'\''>>;
      case u'(':
      case u',':
      case u';':
      case u'=': afterOperand_ = false; return stay;
      case u'/': parser.division = std::exchange(afterOperand_, false); return push<ScriptDiv>;
      default: afterOperand_ = true; return stay;
    }
  }

  bool afterOperand_ = false;
};

JSParser::JSParser(Handler* handler)
    : impl_{handler}, machine_(std::in_place_type<ParserImpl::ScriptState>) {
  if (!handler) throw Error("JSParser(): null handler");
}

}  // namespace ap
