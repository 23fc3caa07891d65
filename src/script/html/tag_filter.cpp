#include "script/html/tag_filter.h"

#include <algorithm>
#include <lua.hpp>
#include <stdexcept>

namespace qel {
namespace {

// Where lua_next leaves a pair.
constexpr int kKey = -2;
constexpr int kValue = -1;

bool isArrayItem(lua_State* lua) { return lua_type(lua, kKey) == LUA_TNUMBER; }

// An array item's name is its value and a field's is its key. So a key that is a number is never
// made a string in place, which would derail lua_next.
int nameSlot(lua_State* lua) { return isArrayItem(lua) ? kValue : kKey; }

std::optional<std::string> readName(lua_State* lua) {
  size_t size = 0;
  const char* const name = lua_tolstring(lua, nameSlot(lua), &size);
  if (!name) return std::nullopt;
  return std::string(name, size);
}

// Reads the table on top of the stack.
std::vector<std::string> readAttributes(lua_State* lua, int argument) {
  const int table = lua_gettop(lua);
  std::vector<std::string> names;
  for (lua_pushnil(lua); lua_next(lua, table); lua_pop(lua, 1)) {
    std::optional<std::string> name = readName(lua);
    if (!name) {
      const char* const type = luaL_typename(lua, nameSlot(lua));
      luaL_argerror(lua, argument, lua_pushfstring(lua, "%s expected, got %s", "string", type));
    }
    names.push_back(std::move(*name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TagFilter::Entry readEntry(lua_State* lua, int argument) {
  std::optional<std::string> tag = readName(lua);
  if (!tag) throw std::runtime_error("tag filter: tag/attr is not a string");
  if (!lua_istable(lua, kValue)) return {std::move(*tag), std::nullopt};
  return {std::move(*tag), readAttributes(lua, argument)};
}

}  // namespace

bool TagFilter::Entry::reports(std::string_view attribute) const {
  return !attributes || std::binary_search(attributes->begin(), attributes->end(), attribute);
}

TagFilter::TagFilter(lua_State* lua, int argument) {
  if (!lua_toboolean(lua, argument)) return;
  luaL_checktype(lua, argument, LUA_TTABLE);
  for (lua_pushnil(lua); lua_next(lua, argument); lua_pop(lua, 1)) {
    entries_.push_back(readEntry(lua, argument));
  }
  std::ranges::sort(entries_, {}, &Entry::tag);
  const auto repeat = std::ranges::adjacent_find(entries_, {}, &Entry::tag);
  if (repeat != entries_.end()) throw std::runtime_error("tag filter repeat: " + repeat->tag);
}

const TagFilter::Entry* TagFilter::find(std::string_view tag) const {
  if (entries_.empty()) return &everything_;
  const auto entry = std::ranges::lower_bound(entries_, tag, std::less<>(), &Entry::tag);
  return entry != entries_.end() && entry->tag == tag ? &*entry : nullptr;
}

}  // namespace qel
