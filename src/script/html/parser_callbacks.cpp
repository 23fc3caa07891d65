#include "script/html/parser_callbacks.h"

#include <lua.hpp>
#include <stdexcept>

namespace qel {
namespace {

std::u16string_view unquoted(std::u16string_view value) {
  const bool quoted =
      value.size() >= 2 && ap::isQuote(value.front()) && value.front() == value.back();
  return quoted ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

ParserCallbacks::ParserCallbacks(lua_State* lua, int argument) : lua_(lua) {
  luaL_checktype(lua, argument, LUA_TTABLE);
  onText_ = fetch(argument, "on_text");
  onScriptText_ = fetch(argument, "on_script_text");
  onTagStart_ = fetch(argument, "on_tag_start");
  onTagEnd_ = fetch(argument, "on_tag_end");
}

int ParserCallbacks::fetch(int table, const char* field) {
  lua_getfield(lua_, table, field);
  if (lua_isfunction(lua_, -1)) return lua_gettop(lua_);
  if (!lua_toboolean(lua_, -1)) return kNone;
  const std::string type = luaL_typename(lua_, -1);
  throw std::runtime_error("invalid type [" + type + "] of callback [" + field + "]");
}

// Not lua_pcall: pushing the arguments can fail too, and the script's own error handler should
// see the callback in its traceback.
template <class PushArguments>
void ParserCallbacks::call(int function, PushArguments pushArguments) {
  if (function == kNone || heldError_) return;
  try {
    lua_pushvalue(lua_, function);
    const int base = lua_gettop(lua_);
    pushArguments();
    lua_call(lua_, lua_gettop(lua_) - base, 1);
    if (lua_toboolean(lua_, -1)) stop_ = true;
    lua_pop(lua_, 1);
  } catch (...) {
    heldError_ = std::current_exception();
    stop_ = true;
  }
}

void ParserCallbacks::rethrowHeldError() const {
  if (heldError_) std::rethrow_exception(heldError_);
}

void ParserCallbacks::onText(std::string_view text) {
  call(onText_, [&] { pushBytes(text); });
}

void ParserCallbacks::onScriptText(std::u16string_view units) {
  call(onScriptText_, [&] { pushUnits(units); });
}

void ParserCallbacks::onTagStart(std::string_view name, const ap::AttributeList& attributes,
                                 const TagFilter::Entry& wanted) {
  call(onTagStart_, [&] {
    pushBytes(name);
    pushAttributes(attributes, wanted);
  });
}

void ParserCallbacks::onTagEnd(std::string_view name) {
  call(onTagEnd_, [&] { pushBytes(name); });
}

void ParserCallbacks::pushBytes(std::string_view bytes) {
  lua_pushlstring(lua_, bytes.data(), bytes.size());
}

void ParserCallbacks::pushUnits(std::u16string_view units) {
  scratch_.clear();
  appendAsBytes(units, scratch_);
  pushBytes(scratch_);
}

void ParserCallbacks::pushAttributes(const ap::AttributeList& attributes,
                                     const TagFilter::Entry& wanted) {
  lua_newtable(lua_);
  for (size_t i = 0; i < attributes.size(); ++i) {
    const ap::Attribute attribute = attributes[i];
    const std::string_view name = convertName_(attribute.name);
    if (!wanted.reports(name)) continue;
    pushBytes(name);
    pushUnits(unquoted(attribute.value));
    lua_rawset(lua_, -3);
  }
}

}  // namespace qel
