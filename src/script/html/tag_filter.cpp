#include "script/html/tag_filter.h"

#include <algorithm>
#include <stdexcept>

#include "script/lua_stack.h"

namespace qel {
namespace {

// Where lua_next leaves a pair.
constexpr int kKey = -2;
constexpr int kValue = -1;

bool isArrayItem(lua_State* L) { return lua_type(L, kKey) == LUA_TNUMBER; }

// An array item's name is its value and a field's is its key. So a key that is a number is never
// made a string in place, which would derail lua_next.
int nameSlot(lua_State* L) { return isArrayItem(L) ? kValue : kKey; }

// Reads the table on top of the stack.
std::vector<std::string> readAttributes(lua_State* L, int argument) {
  const int table = lua_gettop(L);
  std::vector<std::string> names;
  for (lua_pushnil(L); lua_next(L, table); lua_pop(L, 1)) {
    const std::optional<std::string_view> name = toBytes(L, nameSlot(L));
    if (!name) {
      const char* const type = luaL_typename(L, nameSlot(L));
      luaL_argerror(L, argument, lua_pushfstring(L, "%s expected, got %s", "string", type));
    }
    names.emplace_back(*name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TagFilter::Entry readEntry(lua_State* L, int argument) {
  const std::optional<std::string_view> tag = toBytes(L, nameSlot(L));
  if (!tag) throw std::runtime_error("tag filter: tag/attr is not a string");
  if (!lua_istable(L, kValue)) return {std::string(*tag), std::nullopt};
  return {std::string(*tag), readAttributes(L, argument)};
}

}  // namespace

bool TagFilter::Entry::reports(std::string_view attribute) const {
  return !attributes || std::binary_search(attributes->begin(), attributes->end(), attribute);
}

TagFilter::TagFilter(lua_State* L, int argument) {
  if (!lua_toboolean(L, argument)) return;
  luaL_checktype(L, argument, LUA_TTABLE);
  for (lua_pushnil(L); lua_next(L, argument); lua_pop(L, 1)) {
    entries_.push_back(readEntry(L, argument));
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
