#include "errors.h"

#include <exception>
#include <new>

#include "ldebug.h"
#include "ldo.h"

namespace qel::lua {
namespace {

// Raises and catches a run-time error, so that the script's error handler sees it as any other,
// and so that running out of memory on the way is handled too.
int runtimeError(lua_State* L, const char* text) {
  const auto raise = [](lua_State* state, void* message) {
    luaG_runerror(state, "%s", *static_cast<const char**>(message));
  };
  return luaD_rawrunprotected(L, raise, &text);
}

}  // namespace

int32_t raiseDivisionByZero(lua_State* L, const uint32_t* position) {
  if (position) L->savedpc = position;
  luaG_runerror(L, "attempt to divide by zero");
  __builtin_unreachable();
}

int adoptForeignException(lua_State* L) {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return LUA_ERRMEM;
  } catch (const std::exception& error) {
    return runtimeError(L, error.what());
  } catch (...) {
    return runtimeError(L, "unknown exception");
  }
}

}  // namespace qel::lua
