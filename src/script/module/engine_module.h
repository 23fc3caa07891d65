// qel_engine: the module through which scripts reach the library (docs/scripting.md).
#pragma once

struct lua_State;

namespace qel {

// Registers the module, QelHtmlParser and the "qel_engine::..." constants.
int luaopen_qel_engine(lua_State* L);

}  // namespace qel
