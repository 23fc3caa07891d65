#pragma once

#include <string_view>

#include "htmlparse/attribute_list.h"
#include "htmlparse/state_machine.h"
#include "htmlparse/units.h"

namespace ap {

// The HTML tokenizer on its own: it knows where a script element ends, but not what is in it.
// It never looks ahead, so input may come in any pieces, and it decodes nothing.
class HtmlParser_ParserImpl {
 public:
  // Arguments last for the call. A handler must not feed the tokenizer that calls it.
  class Handler {
   public:
    // Names are as written. A comment is a tag "!--"; a self-closing tag also gets its end.
    virtual void tagStart(std::u16string_view name, const AttributeList& attributes) = 0;
    virtual void tagEnd(std::u16string_view name) = 0;

    // Text comes when a '<' ends it or it fills a UnitBuffer, and at no other time.
    virtual void text(std::u16string_view units) = 0;
    virtual void scriptText(std::u16string_view units) = 0;

   protected:
    ~Handler() = default;
  };

  // Receives the content of one script element.
  class JSHandler {
   public:
    virtual void feed(char16_t unit) = 0;
    virtual void end() = 0;

   protected:
    ~JSHandler() = default;
  };

  class JSHandlerCreator {
   public:
    // The handler stays the creator's.
    virtual JSHandler& create() = 0;

   protected:
    ~JSHandlerCreator() = default;
  };

  // Throws Error without a handler. Without a creator the content of script elements is dropped.
  explicit HtmlParser_ParserImpl(Handler* handler, JSHandlerCreator* jsHandlerCreator = nullptr);

  void feed(char16_t unit) { machine_.feed(*this, unit); }

 private:
  // The text, the tag name, and ample room for the small states above them.
  static constexpr size_t kArenaSize = 2 * sizeof(UnitBuffer) + 256;
  using Machine = util::StateMachine<char16_t, HtmlParser_ParserImpl, kArenaSize>;
  using Transition = Machine::Transition;
  using state_t = Machine::State;

  class TextState;
  class TagState;
  class LongTagState;
  class CommentState;

  class AttributeState;
  class AttrNameState;
  class AttrSkipSpacesState;
  class AttrValStartState;
  class AttrValState;
  class AttrValStrState;

  template <class Descr>
  class SpecificCloseState;
  class ScriptState;
  class ScriptStateInner;
  class ScriptStateClose;
  class StyleTagState;
  class StyleTagInState;
  class StyleTagCloseState;

  void reportTag(std::u16string_view name);
  void takeSelfClosingSlash();
  void startNamedAttribute();

  Handler* handler_;
  JSHandlerCreator* jsHandlerCreator_;
  JSHandler* jsHandler_ = nullptr;
  AttributeList attributes_;
  bool selfClosing_ = false;
  Machine machine_;
};

}  // namespace ap
