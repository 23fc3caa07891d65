// Moves C++ values to and from a Lua stack.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <new>
#include <optional>
#include <string_view>

namespace qel {

// Leaves the stack as high as it found it, however the scope ends.
class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : state_(L), top_(lua_gettop(L)) {}
  ~StackGuard() { lua_settop(state_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

 private:
  lua_State* state_;
  int top_;
};

inline void pushBytes(lua_State* L, std::string_view bytes) {
  lua_pushlstring(L, bytes.data(), bytes.size());
}

// A handle is the bare address of a host structure: nothing in it tells its type.
inline void pushHandle(lua_State* L, const void* address) {
  lua_pushlightuserdata(L, const_cast<void*>(address));
}

template <class T>
T* toHandle(lua_State* L, int index) {
  return static_cast<T*>(lua_touserdata(L, index));
}

// A number, or a string that converts to one.
inline std::optional<int32_t> toNumber(lua_State* L, int index) {
  if (!lua_isnumber(L, index)) return std::nullopt;
  return lua_tonumber(L, index);
}

// A string, or a number, which is turned into a string where it stands.
inline std::optional<std::string_view> toBytes(lua_State* L, int index) {
  size_t size = 0;
  const char* bytes = lua_tolstring(L, index, &size);
  if (!bytes) return std::nullopt;
  return std::string_view(bytes, size);
}

// Reads the status of a load or a protected call. Lack of memory is no fault of the script's and
// must reach the host, so it is thrown.
inline bool luaSucceeded(int status) {
  if (status == LUA_ERRMEM) throw std::bad_alloc();
  return status == 0;
}

// The error on top of the stack. A script may raise any value as one.
inline const char* errorText(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  return text ? text : "unknown error";
}

}  // namespace qel
