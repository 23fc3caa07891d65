#pragma once

#include <optional>
#include <string>

#include "engine/logger.h"
#include "script/script_lookup.h"

struct lua_State;

namespace qel {

struct Registration {
  std::string id;
  ScriptRecord record;
};

// Compiles and runs a script's source and asks its `register` function who it is. Nothing, and a
// log line, when any of that fails. The script's other globals stay in the state.
std::optional<Registration> registerScript(lua_State* L, Logger log, const std::string& source);

// Where an exception struck, as the log tells it.
enum class FetchStep { kReadingAnswers = 427, kStoringRecord = 444 };

void logFetchFailure(Logger log, FetchStep step, const std::exception& error);

}  // namespace qel
