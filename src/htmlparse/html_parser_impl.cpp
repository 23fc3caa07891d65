// The states of the HTML tokenizer. Each pushes only those to its right, so the counts in their
// pops can be read off this tree. A '>' outside quotes is refed down to TagState, which reports
// the tag.
//
//   TextState - TagState -+- LongTagState
//                         +- CommentState
//                         +- ScriptState - ScriptStateInner - ScriptStateClose
//                         +- StyleTagState - StyleTagInState - StyleTagCloseState
//                         +- AttributeState - AttrNameState
//
//   AttrNameState -+- AttrSkipSpacesState
//                  +- AttrValStartState -+- AttrValState
//                                        +- AttrValStrState
#include "htmlparse/html_parser_impl.h"

#include <algorithm>

#include "htmlparse/error.h"

namespace ap {
namespace {

using Impl = HtmlParser_ParserImpl;

constexpr std::u16string_view kCommentName = u"!--";

struct ScriptCloseDescr {
  static constexpr std::u16string_view kName = u"script";
  static constexpr std::u16string_view kPattern = u"/script>";
};

struct StyleCloseDescr {
  static constexpr std::u16string_view kName = u"style";
  static constexpr std::u16string_view kPattern = u"/style>";
};

bool spells(std::u16string_view name, std::u16string_view lowerCase) {
  return std::equal(name.begin(), name.end(), lowerCase.begin(), lowerCase.end(),
                    [](char16_t unit, char16_t letter) { return toLower(unit) == letter; });
}

}  // namespace

// Script and style elements, whose content is not markup.

// After a '<' in the content: either the element's end tag follows, or it was content after all.
template <class Descr>
class Impl::SpecificCloseState : public state_t {
 protected:
  ~SpecificCloseState() = default;

 private:
  virtual void replay(Impl&, char16_t) {}
  virtual void matched(Impl&) {}

  Transition process(Impl& parser, char16_t unit) final {
    if (toLower(unit) != Descr::kPattern[count_]) {
      replay(parser, u'<');
      for (size_t i = 0; i < count_; ++i) replay(parser, seen_[i]);
      return popAndRefeed;
    }
    if (count_ < std::size(seen_)) {
      seen_[count_++] = unit;
      return stay;
    }
    parser.handler_->tagEnd(Descr::kName);
    matched(parser);
    return pop<4>;
  }

  char16_t seen_[Descr::kPattern.size() - 1];
  size_t count_ = 0;
};

class Impl::ScriptStateClose final : public SpecificCloseState<ScriptCloseDescr> {
  void replay(Impl& parser, char16_t unit) override { parser.jsHandler_->feed(unit); }
  void matched(Impl& parser) override { parser.jsHandler_->end(); }
};

class Impl::ScriptStateInner final : public state_t {
  Transition process(Impl& parser, char16_t unit) override {
    if (unit == u'<') return push<ScriptStateClose>;
    parser.jsHandler_->feed(unit);
    return stay;
  }
};

class Impl::ScriptState final : public state_t {
  class EmptyHndl final : public JSHandler {
    void feed(char16_t) override {}
    void end() override {}
  };

  Transition process(Impl& parser, char16_t) override {
    parser.jsHandler_ = parser.jsHandlerCreator_ ? &parser.jsHandlerCreator_->create() : &empty_;
    return pushAndRefeed<ScriptStateInner>;
  }

  EmptyHndl empty_;
};

class Impl::StyleTagCloseState final : public SpecificCloseState<StyleCloseDescr> {};

class Impl::StyleTagInState final : public state_t {
  Transition process(Impl&, char16_t unit) override {
    return unit == u'<' ? push<StyleTagCloseState> : stay;
  }
};

class Impl::StyleTagState final : public state_t {
  Transition process(Impl&, char16_t) override { return pushAndRefeed<StyleTagInState>; }
};

// Attributes.

void Impl::takeSelfClosingSlash() {
  if (!attributes_.currentText().ends_with(u'/')) return;
  attributes_.dropLastUnit();
  selfClosing_ = true;
}

void Impl::startNamedAttribute() {
  if (!attributes_.currentText().empty()) attributes_.startAttribute();
}

class Impl::AttrValStrState final : public state_t {
  Transition process(Impl& parser, char16_t unit) override {
    parser.attributes_.appendToCurrentText(unit);
    if (unit != parser.attributes_.currentText().front()) return stay;
    parser.attributes_.setValue();
    return pop<2>;
  }
};

class Impl::AttrValState final : public state_t {
  Transition process(Impl& parser, char16_t unit) override {
    if (isSpace(unit)) {
      parser.attributes_.setValue();
      return pop<2>;
    }
    if (unit == u'>') {
      parser.takeSelfClosingSlash();
      parser.attributes_.setValue();
      return popAndRefeed;
    }
    parser.attributes_.appendToCurrentText(unit);
    return stay;
  }
};

class Impl::AttrValStartState final : public state_t {
  Transition process(Impl& parser, char16_t unit) override {
    if (isSpace(unit)) return stay;
    if (unit == u'>') return popAndRefeed;
    if (!isQuote(unit)) return pushAndRefeed<AttrValState>;
    parser.attributes_.appendToCurrentText(unit);
    return push<AttrValStrState>;
  }
};

class Impl::AttrSkipSpacesState final : public state_t {
  Transition process(Impl& parser, char16_t unit) override {
    if (isSpace(unit)) return stay;
    // Another name begins, so the one before the spaces has no value.
    if (unit != u'=' && unit != u'>') parser.startNamedAttribute();
    return popAndRefeed;
  }
};

// Stays on the stack for all the attributes of the tag.
class Impl::AttrNameState final : public state_t {
  Transition process(Impl& parser, char16_t unit) override {
    if (isSpace(unit)) return push<AttrSkipSpacesState>;
    if (unit == u'=') {
      parser.attributes_.startAttribute();
      return push<AttrValStartState>;
    }
    if (unit == u'>') {
      parser.takeSelfClosingSlash();
      parser.startNamedAttribute();
      return popAndRefeed;
    }
    parser.attributes_.appendToCurrentText(toLower(unit));
    return stay;
  }
};

class Impl::AttributeState final : public state_t {
  Transition process(Impl&, char16_t unit) override {
    if (isSpace(unit)) return stay;
    return unit == u'>' ? popAndRefeed : pushAndRefeed<AttrNameState>;
  }
};

// Tags and text.

void Impl::reportTag(std::u16string_view name) {
  if (name.starts_with(u'/')) return handler_->tagEnd(name.substr(1));
  handler_->tagStart(name, attributes_);
  if (selfClosing_) handler_->tagEnd(name);
}

class Impl::CommentState final : public state_t {
  static constexpr int kClosingDashes = 2;

  Transition process(Impl&, char16_t unit) override {
    if (unit == u'>' && dashes_ == kClosingDashes) return pop<2>;
    dashes_ = unit == u'-' ? std::min(dashes_ + 1, kClosingDashes) : 0;
    return stay;
  }

  int dashes_ = kClosingDashes;  // the opening ones count, so "<!-->" is complete
};

// Skips the part of a name that does not fit.
class Impl::LongTagState final : public state_t {
  Transition process(Impl&, char16_t unit) override {
    return isSpace(unit) || unit == u'>' ? popAndRefeed : stay;
  }
};

class Impl::TagState final : public state_t {
  Transition process(Impl& parser, char16_t unit) override {
    if (unit == u'>') return finish(parser);
    if (isSpace(unit)) {
      attributesStarted_ = true;
      return push<AttributeState>;
    }
    name_.append(unit);
    if (name_.view() == kCommentName) {
      parser.reportTag(kCommentName);
      return push<CommentState>;
    }
    return name_.full() ? push<LongTagState> : stay;
  }

  Transition finish(Impl& parser) {
    std::u16string_view name = name_.take();
    if (!attributesStarted_ && name.size() > 1 && name.ends_with(u'/')) {
      name.remove_suffix(1);
      parser.selfClosing_ = true;
    }
    parser.reportTag(name);
    if (parser.selfClosing_) return pop<1>;
    if (spells(name, ScriptCloseDescr::kName)) return push<ScriptState>;
    if (spells(name, StyleCloseDescr::kName)) return push<StyleTagState>;
    return pop<1>;
  }

  bool attributesStarted_ = false;
  UnitBuffer name_;
};

class Impl::TextState final : public state_t {
  Transition process(Impl& parser, char16_t unit) override {
    if (unit == u'<') {
      leave(parser);
      parser.selfClosing_ = false;
      parser.attributes_.clear();
      return push<TagState>;
    }
    text_.append(unit);
    if (text_.full()) leave(parser);
    return stay;
  }

  void leave(Impl& parser) override {
    if (!text_.empty()) parser.handler_->text(text_.take());
  }

  UnitBuffer text_;
};

Impl::HtmlParser_ParserImpl(Handler* handler, JSHandlerCreator* jsHandlerCreator)
    : handler_(handler),
      jsHandlerCreator_(jsHandlerCreator),
      machine_(std::in_place_type<TextState>) {
  if (!handler) throw Error("HtmlParser(): null handler");
}

}  // namespace ap
