// Loading a script base must take time in proportion to its scripts, although they all run in one
// state and leave their globals in it.
#include <malloc.h>
#include <qelengine/qelengine.h>

#include <string>
#include <vector>

#include "harness.h"
#include "support/host.h"
#include "support/script_base_writer.h"

namespace qel::bench {
namespace {

// Globals of its own that stay alive, and garbage of many sizes for the pool to take back.
std::string sampleScript(int number) {
  const std::string name = "site" + std::to_string(number);
  const std::string body = "local name = '" + name + "'\n" + R"lua(
    local patterns = {}
    for i = 1, 20 do patterns[i] = '<div class="' .. string.rep(name, i) .. '">' end
    _G[name .. '_pattern'] = table.concat(patterns, '|', 1, 3)
    _G[name .. '_run'] = function(text)
      local found = 0
      for _, pattern in ipairs(patterns) do
        if text:find(pattern, 1, true) then found = found + 1 end
      end
      return {offset = #text, is_work_done = found > 0}
    end)lua";
  return test::registeredScript("text/x-" + name, body, name + "_run");
}

void registerScripts(benchmark::State& state) {
  std::vector<std::string> sources;
  for (int number = 0; number < state.range(0); ++number) sources.push_back(sampleScript(number));
  const std::string base = test::scriptBase(sources);
  for (auto _ : state) {
    // Both sizes pay for fresh pages, as a host's one load does. Left alone, malloc would keep the
    // pages of the small load for the next round and give back those of the large one.
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
    test::Engine(test::silentLog).load(QEL_STORAGE_SN_SCRIPTS, base);
  }
}

BENCHMARK(registerScripts)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

const Goal kLinear("registering 2,000 scripts, in the time of 500", {"registerScripts/2000"},
                   {"registerScripts/500"}, Bound::kAtMost, 6);

}  // namespace
}  // namespace qel::bench
