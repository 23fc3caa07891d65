#pragma once

#include <string_view>

#include "htmlparse/state_machine.h"
#include "htmlparse/units.h"

namespace ap {

// Finds the string literals in JavaScript.
class JSParser {
 public:
  class Handler {
   public:
    // A piece of a literal, as written, without the opening quote but with the closing one. A
    // piece ends at a backslash, after the unit that this escapes, and when it fills a UnitBuffer.
    virtual void units(std::u16string_view piece) = 0;

   protected:
    ~Handler() = default;
  };

  // Throws Error without a handler.
  explicit JSParser(Handler* handler);

  void feed(char16_t unit) { machine_.feed(impl_, unit); }

  // Delivers the rest of a literal that is still open.
  void end() { machine_.top().leave(impl_); }

 private:
  // The states, and what they share.
  struct ParserImpl {
    class ScriptState;
    class ScriptDiv;
    class ScriptOLComment;
    class ScriptMLComment;
    class RegexpState;
    template <char16_t kQuote>
    class ScriptStringState;
    class EscScriptStringState;

    Handler* handler;
    bool division = false;  // the last slash came after an operand
  };

  // One string state, and ample room for the small states around it.
  static constexpr size_t kArenaSize = sizeof(UnitBuffer) + 128;
  using Machine = util::StateMachine<char16_t, ParserImpl, kArenaSize>;
  using Transition = Machine::Transition;
  using state_t = Machine::State;

  ParserImpl impl_;
  Machine machine_;
};

}  // namespace ap
