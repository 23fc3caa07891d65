#include "script/script_exec.h"

#include <exception>

#include "script/lua_stack.h"

namespace qel {
namespace {

struct Pusher {
  lua_State* L;

  void operator()(bool flag) const { lua_pushboolean(L, flag); }
  void operator()(int32_t number) const { lua_pushnumber(L, number); }
  void operator()(std::string_view bytes) const { pushBytes(L, bytes); }
  void operator()(const void* address) const { pushHandle(L, address); }
};

}  // namespace

ScriptExec::ScriptExec(const char* ownerName, Logger log, lua_State* shared,
                       const ExceptionLines& lines)
    : ownerName_(ownerName), holder_{log}, exceptionLines_(lines), sharedState_(shared) {}

QEL_ERROR ScriptExec::load(const ScriptLookup* db, std::string_view name) {
  if (loaded_) return QEL_OK;
  if (!sharedState_ && createScriptState(ownState_, holder_, db, /*pooled=*/false) != QEL_OK) {
    throw std::bad_alloc();  // nothing else keeps a state from being made
  }
  scriptName_ = name;
  const QEL_ERROR result = loadScript(db);
  loaded_ = result == QEL_OK;
  return result;
}

QEL_ERROR ScriptExec::loadScript(const ScriptLookup* db) {
  const ScriptRecord* record = nullptr;
  if (!db || db->getScriptInfo(scriptName_, record) != QEL_OK) return QEL_FAILED;

  lua_State* L = state();
  const StackGuard guard(L);
  const std::string& dump = record->dump;
  if (!luaSucceeded(luaL_loadbuffer(L, dump.data(), dump.size(), scriptName_.c_str()))) {
    log().error("%s : failed to load script [%s]\n", ownerName_, scriptName_);
    return QEL_FAILED;
  }
  if (!luaSucceeded(lua_pcall(L, 0, 0, 0))) {
    log().error("%s : failed to interpret buffer by script engine\n", ownerName_);
    return QEL_FAILED;
  }
  log().debug("%s : script [%s] is loaded and ready to run\n", ownerName_, scriptName_);
  entryPoint_ = record->entryPoint;
  return QEL_OK;
}

void ScriptExec::reset() {
  if (!loaded_) return;
  clear();
  resetAnswer();
}

void ScriptExec::unload() {
  try {
    reset();
  } catch (...) {
    // Left loaded, the runner would ignore the next load and run this script on another page.
    dropScript();
    throw;
  }
  dropScript();
}

void ScriptExec::dropScript() {
  ownState_.reset();
  loaded_ = false;
}

template <class Step>
QEL_ERROR ScriptExec::catching(const std::optional<ExceptionLine>& line, Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    if (!line) throw;
    log().error(*line, error.what());
    return QEL_FAILED;
  }
}

// Leaves the answer on the stack, or after a failure the error.
bool ScriptExec::runEntryPoint(Arguments arguments) {
  lua_State* L = state();
  lua_getglobal(L, entryPoint_.c_str());
  for (const Argument& argument : arguments) std::visit(Pusher{L}, argument);
  return luaSucceeded(lua_pcall(L, static_cast<int>(arguments.size()), 1, 0));
}

QEL_ERROR ScriptExec::callEntryPoint(Arguments arguments) {
  if (!loaded_) return QEL_NOT_APPLICABLE;
  lua_State* L = state();
  const StackGuard guard(L);
  return catching(exceptionLines_.call, [&] {
    if (runEntryPoint(arguments)) {
      return catching(exceptionLines_.answer, [&] { return processAnswer(L); });
    }
    log().debug("%s : could not call analyser script [%s] entry point [%s] as [%s]\n", ownerName_,
                scriptName_, entryPoint_, errorText(L));
    return QEL_NOT_APPLICABLE;
  });
}

void ScriptExec::callForClear(Arguments arguments) {
  const StackGuard guard(state());
  try {
    if (runEntryPoint(arguments)) return;
    log().error("%s : could not call analyser script [%s] entry point [%s] for clear as [%s]\n",
                ownerName_, scriptName_, entryPoint_, errorText(state()));
  } catch (const std::exception& error) {
    if (exceptionLines_.clear) log().error(*exceptionLines_.clear, error.what());
    throw;
  }
}

QEL_ERROR ScriptExec::refuseAnswer(LogFormat<LogText> line) const {
  log().error(line, ownerName_);
  return QEL_FAILED;
}

}  // namespace qel
