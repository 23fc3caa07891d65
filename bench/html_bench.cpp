// QelHtmlParser counting links: against libxml2 on real pages, and against itself on hostile ones.
#include <libxml/HTMLparser.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "hostile_pages.h"
#include "pages.h"
#include "script/lua_stack.h"
#include "script/script_state.h"

namespace qel::bench {
namespace {

constexpr size_t kHostileSize = 1 << 20;

class LinkCounter {
 public:
  // Leaves the compiled chunk on top of the Lua stack for the life of the object; each call runs a
  // copy of it. The page reaches the script as its "..." argument.
  LinkCounter() {
    if (createScriptState(state_, holder_, nullptr, /*pooled=*/false) != QEL_OK) std::abort();
    luaL_loadstring(state_.get(), R"lua(
      local links = 0
      local callbacks = {on_tag_start = function() links = links + 1 end}
      qel_engine.create_html_parser():parse(..., callbacks, {'a'}, true)
      return links)lua");
  }

  // The page is copied into Lua as a runner would, and that time counts.
  int operator()(std::string_view page) {
    lua_State* const L = state_.get();
    const StackGuard guard(L);
    // lua_call() consumes the function it runs, so a copy is pushed and the original stays for the
    // next page.
    lua_pushvalue(L, -1);
    pushBytes(L, page);
    lua_call(L, 1, 1);
    return lua_tonumber(L, -1);
  }

  void collectGarbage() { lua_gc(state_.get(), LUA_GCCOLLECT, 0); }

 private:
  // Declared before the state that is created with it, and so destroyed after it.
  const LogHolder holder_{Logger()};
  ScriptState state_;
};

// Clears the whole SAX table and sets one handler, so libxml2 builds no tree and the peer does
// little more than parse and count.
int countLinksWithLibxml2(std::string_view page) {
  int links = 0;
  const CPointer<htmlParserCtxt, htmlFreeParserCtxt> parser(htmlNewParserCtxt());
  *parser->sax = {};
  parser->sax->startElement = [](void* count, const xmlChar* name, const xmlChar**) {
    *static_cast<int*>(count) += xmlStrEqual(name, BAD_CAST "a");
  };
  // libxml2 hands this pointer to the handler as its first argument.
  parser->userData = &links;
  htmlCtxtReadMemory(parser.get(), page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                     HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  return links;
}

template <class CountLinks>
void countRealLinks(benchmark::State& state, CountLinks&& countLinks) {
  int64_t bytes = 0;
  int links = 0;
  for (auto _ : state) {
    // Starts again with each iteration, so the counter shows the links of one pass, while bytes
    // adds up over all passes.
    links = 0;
    for (const std::string& page : realPages()) {
      links += countLinks(page);
      bytes += static_cast<int64_t>(page.size());
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["links"] = links;
}

void htmlParser(benchmark::State& state) {
  LinkCounter countLinks;
  // Compares the counts page by page before timing starts, since a ratio of speeds means something
  // only if both parsers find the same links.
  for (const std::string& page : realPages()) {
    if (countLinks(page) != countLinksWithLibxml2(page)) {
      return state.SkipWithError("the two parsers find different links");
    }
  }
  countRealLinks(state, countLinks);
}

void libxml2(benchmark::State& state) { countRealLinks(state, countLinksWithLibxml2); }

BENCHMARK(htmlParser)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2)->Unit(benchmark::kMillisecond);

// The peer's time is the dividend: 60 ms for libxml2 against 40 ms here would give 1.50 and meet
// the goal.
const Goal kSpeed("QelHtmlParser counting links, as a share of libxml2's speed", {"libxml2"},
                  {"htmlParser"}, Bound::kAtLeast, 1.2);

void parseHostile(benchmark::State& state, HostilePage hostile) {
  const std::string page = hostile.make(static_cast<size_t>(state.range(0)));
  LinkCounter countLinks;
  for (auto _ : state) {
    countLinks(page);
    // Runs inside the timed loop, so each iteration pays for its own garbage instead of leaving it
    // to a later one.
    countLinks.collectGarbage();
  }
}

// The initialiser registers the benchmarks and goals before main() starts. A goal finds its
// figures by text, so the size after the slash must equal the argument, as in
// "hostile/no_markup/1048576". For four times the input, linear work gives a ratio near 4 and
// quadratic work near 16; the limit of 6 lies between them.
const bool kHostileRegistered = [] {
  for (const HostilePage& hostile : kHostilePages) {
    const std::string name = std::string("hostile/") + hostile.name;
    benchmark::RegisterBenchmark(name.c_str(), parseHostile, hostile)
        ->Arg(kHostileSize / 4)
        ->Arg(kHostileSize)
        ->Unit(benchmark::kMillisecond);
    Goal(std::string("QelHtmlParser on ") + hostile.name + ", in the time of a quarter",
         {name + "/" + std::to_string(kHostileSize)},
         {name + "/" + std::to_string(kHostileSize / 4)}, Bound::kAtMost, 6);
  }
  return true;
}();

}  // namespace
}  // namespace qel::bench
