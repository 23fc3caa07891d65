#include "script/script_state.h"

#include <memory>
#include <stdexcept>

#include "icu_lua/modules.h"
#include "script/lua_stack.h"
#include "script/module/engine_module.h"
#include "script/script_pool.h"

namespace qel {
namespace {

// Without a panic function that throws, Lua would end the host's process.
int scriptPanic(lua_State* L) {
  if (lua_status(L) == LUA_ERRMEM) throw std::bad_alloc();
  throw std::runtime_error(errorText(L));
}

ScriptState newState(lua_Alloc allocate, void* allocationData) {
  ScriptState state(lua_newstate(allocate, allocationData));
  if (state) lua_atpanic(state.get(), scriptPanic);
  return state;
}

std::unique_ptr<ScriptPool> createScriptPool(const Logger& log) {
  try {
    return std::make_unique<ScriptPool>();
  } catch (const std::exception& error) {
    log.error("Failed to create memory pool: %s\n", error.what());
    return nullptr;
  }
}

ScriptState newPooledState(const Logger& log) {
  std::unique_ptr<ScriptPool> pool = createScriptPool(log);
  ScriptState state = pool ? newState(poolAlloc, pool.get()) : nullptr;
  if (!state) return nullptr;
  pool.release();  // closeScriptState deletes it

  try {
    lua_pushboolean(state.get(), true);
    lua_setglobal(state.get(), "qel_engine::IsUsingPoolAllocator");
    return state;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Answers Lua's status, and leaves the error of a failure on the stack.
int openModule(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  return lua_pcall(L, 1, 0, 0);
}

QEL_ERROR loadIcuModules(lua_State* L, const Logger& log) {
  if (openModule(L, luaopen_icu, "icu") != 0) {
    log.error("Failed to load icu lua binding\n");
  } else if (openModule(L, luaopen_icu_utf8, "icu.utf8") != 0) {
    log.error("Failed to load icu_utf lua binding\n");
  } else if (openModule(L, luaopen_icu_ustring, "icu.ustring") != 0) {
    log.error("Failed to load icu_ustring lua binding\n");
  } else if (const int status = openModule(L, luaopen_icu_normalizer, "icu.normalizer")) {
    log.error("Failed to load icu_normalizer lua binding: [%d] [%s]\n", status, errorText(L));
  } else {
    return QEL_OK;
  }
  return QEL_FAILED;
}

}  // namespace

QEL_ERROR createScriptState(ScriptState& out, const LogHolder& holder, const ScriptLookup* db,
                            bool pooled) {
  out.reset();
  out = pooled ? newPooledState(holder.log) : newState(plainAlloc, nullptr);
  lua_State* L = out.get();
  if (!L) return QEL_FAILED;

  // Next to nothing of what is opened here is garbage, and some strategies do this for each page.
  lua_gc(L, LUA_GCSTOP, 0);
  luaL_openlibs(L);
  publishLogHolder(L, holder);
  if (openModule(L, luaopen_rex_pcre, "rex_pcre") != 0 ||
      openModule(L, luaopen_qel_engine, "qel_engine") != 0 ||
      loadIcuModules(L, holder.log) != QEL_OK) {
    return QEL_FAILED;
  }
  if (db) {
    pushHandle(L, db);
    lua_setglobal(L, "qel_engine::SCRIPT_DB");
  }
  lua_gc(L, LUA_GCRESTART, 0);
  return QEL_OK;
}

QEL_ERROR closeScriptState(lua_State* L) {
  if (!L) return QEL_BAD_ARGUMENT;
  // The allocator tells, not the global: a script can overwrite that.
  void* allocationData = nullptr;
  const bool pooled = lua_getallocf(L, &allocationData) == poolAlloc;
  lua_close(L);
  if (pooled) delete static_cast<ScriptPool*>(allocationData);
  return QEL_OK;
}

}  // namespace qel
