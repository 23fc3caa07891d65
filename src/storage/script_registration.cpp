#include "storage/script_registration.h"

#include <lua.hpp>
#include <new>

#include "script/lua_stack.h"
#include "storage/protected_call.h"

namespace qel {
namespace {

constexpr const char* kChunkName = "loading";
constexpr const char* kRegisterFunction = "register";

// The answers of `register`, as stack indexes.
constexpr int kId = -3;
constexpr int kType = -2;
constexpr int kEntryPoint = -1;
constexpr int kAnswerCount = 3;

void logCompileError(lua_State* L, Logger log, int status) {
  const char* message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  if (status == LUA_ERRSYNTAX) {
    log.debug(
        "ScriptDB::fetchScriptInfo(): failed to load buffer into script engine with err=%d: "
        "syntax error: %s\n",
        status, message);
  } else if (status == LUA_ERRMEM) {
    log.debug(
        "ScriptDB::fetchScriptInfo(): failed to load buffer into script engine with err=%d: "
        "memory error: %s\n",
        status, message);
  } else {
    log.debug(
        "ScriptDB::fetchScriptInfo(): failed to load buffer into script engine with err=%d, %s\n",
        status, message);
  }
}

int appendPiece(lua_State*, const void* piece, size_t size, void* dump) {
  try {
    static_cast<std::string*>(dump)->append(static_cast<const char*>(piece), size);
    return 0;
  } catch (const std::bad_alloc&) {
    return LUA_ERRMEM;
  }
}

std::optional<std::string> compile(lua_State* L, Logger log, const std::string& source) {
  const StackGuard guard(L);
  const int status = luaL_loadbuffer(L, source.data(), source.size(), kChunkName);
  if (status != 0) logCompileError(L, log, status);
  if (!luaSucceeded(status)) return {};

  std::string dump;
  if (lua_dump(L, appendPiece, &dump) != 0) {
    log.debug("ScriptDB::fetchScriptInfo(): failed to make script dump\n");
    throw std::bad_alloc();
  }
  return dump;
}

// The bytecode is run and not the source, since the bytecode is what the runners will get.
bool interpret(lua_State* L, const std::string& dump) {
  const StackGuard guard(L);
  return luaSucceeded(luaL_loadbuffer(L, dump.data(), dump.size(), kChunkName)) &&
         luaSucceeded(lua_pcall(L, 0, 0, 0));
}

// A script without a `register` of its own must not find an earlier script's and take its id.
// Here and below, an earlier script may have given the globals a metatable that raises errors. One
// that refuses this assignment has no `register` to clear.
void forgetRegisterFunction(lua_State* L) {
  runProtected(L, [L] {
    lua_pushnil(L);
    lua_setglobal(L, kRegisterFunction);
  });
}

bool callRegisterFunction(lua_State* L) {
  lua_pushcfunction(L, [](lua_State* state) {
    lua_getglobal(state, kRegisterFunction);
    lua_call(state, 0, kAnswerCount);
    return kAnswerCount;
  });
  return luaSucceeded(lua_pcall(L, 0, kAnswerCount, 0));
}

std::optional<Registration> readAnswers(lua_State* L, Logger log, std::string dump) {
  if (!lua_isstring(L, kId) || !lua_isstring(L, kType) || !lua_isstring(L, kEntryPoint)) {
    log.debug(
        "ScriptDB::fetchScriptInfo(): wrong return parameters in register function for script "
        "engine\n");
    return {};
  }
  try {
    Registration script;
    script.id = *toBytes(L, kId);
    script.record.type = *toBytes(L, kType);
    script.record.entryPoint = *toBytes(L, kEntryPoint);
    script.record.dump = std::move(dump);
    return script;
  } catch (const std::exception& error) {
    logFetchFailure(log, FetchStep::kReadingAnswers, error);
    throw;
  }
}

}  // namespace

std::optional<Registration> registerScript(lua_State* L, Logger log, const std::string& source) {
  std::optional<std::string> dump = compile(L, log, source);
  if (!dump) return {};

  forgetRegisterFunction(L);
  if (!interpret(L, *dump)) {
    log.debug("ScriptDB::fetchScriptInfo(): failed to interpret buffer by script engine\n");
    return {};
  }
  const StackGuard guard(L);
  if (!callRegisterFunction(L)) {
    log.debug("ScriptDB::fetchScriptInfo(): failed to register script by script engine\n");
    return {};
  }
  return readAnswers(L, log, std::move(*dump));
}

void logFetchFailure(Logger log, FetchStep step, const std::exception& error) {
  log.trace("Fetching info failed, code[%d], reason [%s]\n", step, error.what());
}

}  // namespace qel
