#include "script/log_holder.h"

#include "script/lua_stack.h"

namespace qel {
namespace {

constexpr const char* kLogName = "qel_engine::LOG";

}  // namespace

// A script can put any address in the global, so the registry keeps the one that may be followed.
void publishLogHolder(lua_State* L, const LogHolder& holder) {
  for (const int table : {LUA_GLOBALSINDEX, LUA_REGISTRYINDEX}) {
    pushHandle(L, &holder);
    lua_setfield(L, table, kLogName);
  }
}

Logger scriptLog(lua_State* L) {
  const StackGuard guard(L);
  lua_getglobal(L, kLogName);
  lua_getfield(L, LUA_REGISTRYINDEX, kLogName);
  const auto* holder = toHandle<LogHolder>(L, -1);
  return holder && lua_rawequal(L, -1, -2) ? holder->log : Logger();
}

}  // namespace qel
