// QelHtmlParser: the streaming HTML parser as scripts see it (docs/scripting-html.md).
#pragma once

struct lua_State;

namespace qel {

// Defines the class in a new script state.
void registerQelHtmlParser(lua_State* L);

// The body of qel_engine.create_html_parser.
int createHtmlParser(lua_State* L);

}  // namespace qel
