// How the functions that a script calls find the log of the state's owner.
#pragma once

#include "engine/logger.h"

struct lua_State;

namespace qel {

// The state keeps this object's address, so it must stay where it is until the state is closed.
struct LogHolder {
  Logger log;
};

// Stores the holder's address in the global "qel_engine::LOG".
void publishLogHolder(lua_State* L, const LogHolder& holder);

// The published holder's log; a silent one once a script has overwritten the global.
Logger scriptLog(lua_State* L);

}  // namespace qel
