#pragma once

#include "script/lua_stack.h"
#include "support/splits.h"

namespace qel::test {

// Defines recorder(after), which returns callbacks and a function that gives the events so far,
// as <name attribute=value>, </name>, (text) and {script text}. Each callback answers with what
// `after`, if given, makes of the number of events so far.
inline constexpr char kEventRecorder[] = R"lua(
function recorder(after)
  local events = {}
  local function record(event)
    events[#events + 1] = event
    return after and after(#events)
  end
  local callbacks = {
    on_text = function(text) return record('(' .. text .. ')') end,
    on_script_text = function(text) return record('{' .. text .. '}') end,
    on_tag_end = function(name) return record('</' .. name .. '>') end,
    on_tag_start = function(name, attributes)
      local list = {}
      for key, value in pairs(attributes) do list[#list + 1] = ' ' .. key .. '=' .. value end
      table.sort(list)
      return record('<' .. name .. table.concat(list) .. '>')
    end,
  }
  return callbacks, function() return table.concat(events) end
end

-- The events of a page that comes as a list of pieces. After a stop, parsing resumes.
function eventsOfPieces(pieces, filter, after)
  local parser, callbacks, events = qel_engine.create_html_parser(), recorder(after)
  for _, piece in ipairs(pieces) do
    local offset = 0
    while offset < #piece do offset = parser:parse(piece, callbacks, filter, false, offset) end
  end
  parser:parse('', callbacks, filter, true)
  return events()
end
)lua";

inline void pushPieces(lua_State* L, const Pieces& pieces) {
  lua_newtable(L);
  int count = 0;
  for (const std::string_view piece : pieces) {
    pushBytes(L, piece);
    lua_rawseti(L, -2, ++count);
  }
}

}  // namespace qel::test
