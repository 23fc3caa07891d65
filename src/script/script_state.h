// Makes and closes the Lua states in which scripts run, so that all scripts see the same world.
#pragma once

#include <qelengine/qelengine.h>

#include "engine/c_pointer.h"
#include "engine/logger.h"
#include "script/allocators.h"
#include "script/log_holder.h"
#include "script/script_lookup.h"

struct lua_State;

namespace qel {

// Closes the state, and then deletes its pool if it has one.
QEL_ERROR closeScriptState(lua_State* L);

using ScriptState = CPointer<lua_State, closeScriptState>;

// Makes a state with the standard libraries, rex_pcre, qel_engine and the ICU modules. `holder`
// and `db`, which may be null, must outlive it. A pooled state suits compiling many scripts.
//
// Answers QEL_OK or QEL_FAILED. Here and in later use of the state, a Lua error outside a protected
// call is thrown as a std::runtime_error, or as std::bad_alloc for lack of memory. After a failure
// `out` may hold a half-made state.
QEL_ERROR createScriptState(ScriptState& out, const LogHolder& holder, const ScriptLookup* db,
                            bool pooled);

}  // namespace qel
