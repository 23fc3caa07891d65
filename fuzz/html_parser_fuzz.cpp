// QelHtmlParser, from a script. The first line of options names the filter's tags, each with the
// attributes to report after it: "a:href:id p".
#include "fuzz_input.h"
#include "script/html/event_recorder.h"
#include "script/lua_stack.h"
#include "script/script_state.h"

using namespace qel;
using fuzz::require;

namespace {

// The filter is read anew for every piece, so a long one would only slow the search down.
constexpr size_t kMaxOptionsSize = 32;

constexpr char kCheck[] = R"lua(
local options, page, pieces = ...
local filter = {}
for tag, attributes in options:gmatch('([^ :]+)([^ ]*)') do
  filter[tag] = attributes ~= '' and {}
  for name in attributes:gmatch('[^:]+') do table.insert(filter[tag], name) end
end

local whole = eventsOfPieces({page}, filter)
assert(eventsOfPieces(pieces, filter) == whole, 'split input gives the same events')
local function stopOften(count) return count % 3 == 1 end
assert(eventsOfPieces(pieces, filter, stopOften) == whole, 'a stop loses no event')

local open = {}
qel_engine.create_html_parser():parse(page, {
  on_tag_start = function(name) table.insert(open, name) end,
  on_tag_end = function(name) assert(table.remove(open) == name, 'ends match starts') end,
})

local parser = qel_engine.create_html_parser()
local failing = recorder(function(count) assert(count % 3 ~= 0, 'failing') end)
for _, piece in ipairs(pieces) do
  local ok, problem = pcall(parser.parse, parser, piece, failing, filter)
  assert(ok or problem:find('failing$'), 'only the error of a callback comes out')
end
)lua";

// One state serves all inputs, with the check at the bottom of its stack.
lua_State* checker() {
  static const LogHolder holder{Logger()};
  static ScriptState state;
  if (!state) {
    require(createScriptState(state, holder, nullptr, /*pooled=*/false) == QEL_OK &&
                !luaL_dostring(state.get(), test::kEventRecorder) &&
                !luaL_loadstring(state.get(), kCheck),
            "the check loads");
  }
  return state.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view page = fuzz::textOf(data, size);
  const std::string_view options = fuzz::takeLine(page).substr(0, kMaxOptionsSize);
  const std::string_view sizes = fuzz::takeLine(page);

  lua_State* const L = checker();
  lua_pushvalue(L, -1);
  pushBytes(L, options);
  pushBytes(L, page);
  test::pushPieces(L, fuzz::cutIntoPieces(page, sizes));
  if (lua_pcall(L, 3, 0, 0)) require(false, errorText(L));
  // Garbage that outlived the input would set off a slow search for leaks.
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}
