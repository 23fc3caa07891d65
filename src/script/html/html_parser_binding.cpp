#include "script/html/html_parser_binding.h"

#include <lua.hpp>
#include <new>
#include <optional>
#include <stdexcept>

#include "script/html/qel_html_parser.h"

namespace qel {
namespace {

constexpr char kMetatable[] = "QelHtmlParser";

enum ParseArgument { kSelf = 1, kHtml, kCallbacks, kFilter, kFlush, kStart };

// The userdata. Scripts can reach __gc as a method, even from a callback, and finalisers can
// reach a collected object. So the box outlives its parser, and a parser in use is destroyed only
// when that use ends.
class ParserBox {
 public:
  class Use {
   public:
    explicit Use(ParserBox& box) : box_(box) {
      if (box.collected_) throw std::runtime_error("QelHtmlParser: the parser is destroyed");
      if (box.inUse_) throw std::runtime_error("QelHtmlParser: the parser is already parsing");
      box.inUse_ = true;
    }
    ~Use() {
      box_.inUse_ = false;
      if (box_.collected_) box_.parser_.reset();
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    QelHtmlParser* operator->() const { return &*box_.parser_; }

   private:
    ParserBox& box_;
  };

  void collect() {
    collected_ = true;
    if (!inUse_) parser_.reset();
  }

 private:
  std::optional<QelHtmlParser> parser_{std::in_place};
  bool inUse_ = false;
  bool collected_ = false;
};

static_assert(alignof(ParserBox) <= alignof(void*), "Lua aligns a userdata no further");

ParserBox& checkSelf(lua_State* L) {
  return *static_cast<ParserBox*>(luaL_checkudata(L, kSelf, kMetatable));
}

size_t checkStart(lua_State* L) {
  if (!lua_toboolean(L, kStart)) return 0;
  const lua_Integer start = luaL_checkinteger(L, kStart);
  luaL_argcheck(L, start >= 0, kStart, "negative offset");
  return static_cast<size_t>(start);
}

int parse(lua_State* L) try {
  ParserBox& box = checkSelf(L);
  size_t size = 0;
  const char* const html = luaL_checklstring(L, kHtml, &size);
  const bool flush = lua_toboolean(L, kFlush);
  const size_t start = checkStart(L);
  const TagFilter filter(L, kFilter);
  lua_settop(L, kCallbacks);
  ParserCallbacks callbacks(L, kCallbacks);

  const ParserBox::Use parser(box);
  const size_t reached = parser->feedHtml({html, size}, start, filter, callbacks, flush);
  lua_pushinteger(L, static_cast<lua_Integer>(reached));
  return 1;
} catch (const std::bad_alloc&) {
  throw;  // becomes Lua's own memory error
} catch (const std::exception& error) {
  return luaL_error(L, "%s", error.what());
}

int collect(lua_State* L) {
  checkSelf(L).collect();
  return 0;
}

}  // namespace

void registerQelHtmlParser(lua_State* L) {
  static constexpr luaL_Reg kFunctions[] = {{"__gc", collect}, {"parse", parse}, {}};
  luaL_newmetatable(L, kMetatable);
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "__index");
  luaL_register(L, nullptr, kFunctions);
  lua_pop(L, 1);
}

int createHtmlParser(lua_State* L) {
  // A new parser owns no heap memory, so nothing leaks if Lua fails before __gc is in place.
  new (lua_newuserdata(L, sizeof(ParserBox))) ParserBox;
  luaL_getmetatable(L, kMetatable);
  lua_setmetatable(L, -2);
  return 1;
}

}  // namespace qel
