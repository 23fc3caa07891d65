#include "script/html/parser_callbacks.h"

#include <stdexcept>

#include "script/lua_stack.h"

namespace qel {
namespace {

std::u16string_view unquoted(std::u16string_view value) {
  const bool quoted =
      value.size() >= 2 && ap::isQuote(value.front()) && value.front() == value.back();
  return quoted ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

ParserCallbacks::ParserCallbacks(lua_State* L, int argument) : state_(L) {
  luaL_checktype(L, argument, LUA_TTABLE);
  onText_ = fetch(argument, "on_text");
  onScriptText_ = fetch(argument, "on_script_text");
  onTagStart_ = fetch(argument, "on_tag_start");
  onTagEnd_ = fetch(argument, "on_tag_end");
}

int ParserCallbacks::fetch(int table, const char* field) {
  lua_getfield(state_, table, field);
  if (lua_isfunction(state_, -1)) return lua_gettop(state_);
  if (!lua_toboolean(state_, -1)) return kNone;
  const std::string type = luaL_typename(state_, -1);
  throw std::runtime_error("invalid type [" + type + "] of callback [" + field + "]");
}

// Not lua_pcall: pushing the arguments can fail too, and the script's own error handler should
// see the callback in its traceback.
template <class PushArguments>
void ParserCallbacks::call(int function, PushArguments pushArguments) {
  if (function == kNone || heldError_) return;
  try {
    lua_pushvalue(state_, function);
    const int base = lua_gettop(state_);
    pushArguments();
    lua_call(state_, lua_gettop(state_) - base, 1);
    if (lua_toboolean(state_, -1)) stop_ = true;
    lua_pop(state_, 1);
  } catch (...) {
    heldError_ = std::current_exception();
    stop_ = true;
  }
}

void ParserCallbacks::rethrowHeldError() const {
  if (heldError_) std::rethrow_exception(heldError_);
}

void ParserCallbacks::onText(std::string_view text) {
  call(onText_, [&] { pushBytes(state_, text); });
}

void ParserCallbacks::onScriptText(std::u16string_view units) {
  call(onScriptText_, [&] { pushUnits(units); });
}

void ParserCallbacks::onTagStart(std::string_view name, const ap::AttributeList& attributes,
                                 const TagFilter::Entry& wanted) {
  call(onTagStart_, [&] {
    pushBytes(state_, name);
    pushAttributes(attributes, wanted);
  });
}

void ParserCallbacks::onTagEnd(std::string_view name) {
  call(onTagEnd_, [&] { pushBytes(state_, name); });
}

void ParserCallbacks::pushUnits(std::u16string_view units) {
  scratch_.clear();
  appendAsBytes(units, scratch_);
  pushBytes(state_, scratch_);
}

void ParserCallbacks::pushAttributes(const ap::AttributeList& attributes,
                                     const TagFilter::Entry& wanted) {
  lua_newtable(state_);
  for (size_t i = 0; i < attributes.size(); ++i) {
    const ap::Attribute attribute = attributes[i];
    const std::string_view name = convertName_(attribute.name);
    if (!wanted.reports(name)) continue;
    pushBytes(state_, name);
    pushUnits(unquoted(attribute.value));
    lua_rawset(state_, -3);
  }
}

}  // namespace qel
