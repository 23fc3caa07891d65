// The state has no panic function, so an error outside a protected call would end the process.
// Everything that can raise one therefore runs inside one, down to reading a global.
#include "storage/config_script.h"

#include <string_view>

#include "platform/files.h"
#include "script/allocators.h"
#include "script/lua_stack.h"
#include "storage/protected_call.h"

namespace qel {
namespace {

constexpr const char* kResultGlobal = "evalExpr";

// An error handler that answers whether the expression itself failed, as `#databases` does when
// there are none, and not a metamethod that it set off.
int isRaisedByExpression(lua_State* L) {
  constexpr int kFailingFunction = 1;
  lua_Debug frame;
  lua_pushboolean(L, lua_getstack(L, kFailingFunction, &frame) && lua_getinfo(L, "S", &frame) &&
                         std::string_view(frame.what) == "main");
  return 1;
}

}  // namespace

QEL_ERROR ConfigScript::run(Logger log, const std::string& path) {
  if (!fileExists(path)) {
    log.error("BaseLoader: No DB config file found at [%s]\n", path);
    return QEL_MISSING;
  }
  std::string text;
  if (!readFile(path, text)) {
    log.error("BaseLoader: failed to load config file content at [%s]\n", path);
    return QEL_FAILED;
  }

  state_.reset(lua_newstate(plainAlloc, nullptr));
  lua_State* const L = state_.get();
  if (!L || !runProtected(L, [L] { luaL_openlibs(L); })) {
    log.debug("BaseLoader: failed to create script engine\n");
    return QEL_FAILED;
  }
  if (luaL_loadbuffer(L, text.data(), text.size(), "config") != 0) {
    log.debug("BaseLoader: failed to understand config file at [%s]\n", path);
    return QEL_FAILED;
  }
  if (lua_pcall(L, 0, 0, 0) != 0) {
    log.debug(kFailedToInterpret, path);
    return QEL_FAILED;
  }
  return QEL_OK;
}

// Calls `read` with the expression's value on top of the stack, if it has one.
template <class Read>
void ConfigScript::evaluate(const std::string& expression, Read read) {
  lua_State* const L = state_.get();
  const std::string assignment = kResultGlobal + ('=' + expression);
  const bool completed = runProtected(L, [&] {
    lua_pushcfunction(L, isRaisedByExpression);
    const int handler = lua_gettop(L);
    int status = luaL_loadstring(L, assignment.c_str());
    if (status == 0) status = lua_pcall(L, 0, 0, handler);
    if (status == LUA_ERRRUN && lua_toboolean(L, -1)) return;
    if (status != 0) lua_error(L);
    lua_getglobal(L, kResultGlobal);
    read(L);
  });
  if (!completed) throw ReadError();
}

std::optional<std::string> ConfigScript::evalString(const std::string& expression) {
  std::optional<std::string> value;
  evaluate(expression, [&](lua_State* L) {
    if (const char* text = lua_tostring(L, -1)) value = text;
  });
  return value;
}

std::optional<int> ConfigScript::evalNumber(const std::string& expression) {
  std::optional<int> value;
  evaluate(expression, [&](lua_State* L) { value = toNumber(L, -1); });
  return value;
}

}  // namespace qel
