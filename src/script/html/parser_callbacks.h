// The script's callbacks, for the length of one call of parse.
//
// Events come from the middle of the tokenizer's step for a byte. An error that unwound through
// that step would leave it half done, with a tag reported but never left. So an error is held
// back here: it counts as a request to stop, the step runs to its end without the script, and the
// error then travels on.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "htmlparse/attribute_list.h"
#include "script/html/tag_filter.h"
#include "script/html/unit_conversion.h"

struct lua_State;

namespace qel {

class ParserCallbacks {
 public:
  // Pushes the functions of the table at `argument`; they must stay on the stack. A field that
  // is neither a function, nil nor false throws std::runtime_error.
  ParserCallbacks(lua_State* L, int argument);

  void onText(std::string_view text);
  void onScriptText(std::u16string_view units);
  void onTagStart(std::string_view name, const ap::AttributeList& attributes,
                  const TagFilter::Entry& wanted);
  void onTagEnd(std::string_view name);

  bool stopRequested() const { return stop_; }

  // Lets a held error go on. Lua is still in the failed call, so nothing may use it before this.
  void rethrowHeldError() const;

 private:
  static constexpr int kNone = 0;

  int fetch(int table, const char* field);
  template <class PushArguments>
  void call(int function, PushArguments pushArguments);
  void pushUnits(std::u16string_view units);
  void pushAttributes(const ap::AttributeList& attributes, const TagFilter::Entry& wanted);

  lua_State* state_;

  // Stack positions, or kNone.
  int onText_;
  int onScriptText_;
  int onTagStart_;
  int onTagEnd_;

  bool stop_ = false;
  std::exception_ptr heldError_;
  TruncatingWcharTagToCharConv convertName_;
  std::string scratch_;
};

}  // namespace qel
