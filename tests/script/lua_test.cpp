// The interpreter as it is built here: integer numbers, exceptions and rex_pcre.

#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "lobject.h"
#include "script/script_fixture.h"

namespace qel::test {
namespace {

using Lua = ScriptTest;

// Otherwise a page could choose texts that all fall into one chain of the string table.
TEST_F(Lua, EveryByteOfAStringCountsInItsHash) {
  constexpr size_t kLength = 200;
  std::set<unsigned> hashes;
  for (size_t at = 0; at < kLength; ++at) {
    std::string text(kLength, 'a');
    text[at] = 'b';
    lua_pushstring(L, text.c_str());
    hashes.insert(reinterpret_cast<const TString*>(lua_tostring(L, -1))[-1].tsv.hash);
    lua_pop(L, 1);
  }
  EXPECT_GE(hashes.size(), kLength - 2);  // the key is random, so two may meet by chance
}

TEST_F(Lua, ArithmeticIsTheSameFoldedAtRunTimeAndOnStrings) {
  const struct {
    std::string left, operation, right, result;
  } rows[] = {
      {"7", "/", "2", "3"},
      {"-7", "/", "2", "-3"},
      {"0x80000000", "/", "-1", "-2147483648"},
      {"1", "/", "0", "error: test:2: attempt to divide by zero"},
      {"-7", "%", "3", "2"},
      {"7", "%", "-3", "-2"},
      {"-6", "%", "3", "0"},
      {"7", "%", "0", "0"},
      {"0x80000000", "%", "-1", "0"},
      {"0x80000000", "%", "2147483647", "2147483646"},
      {"3", "^", "19", "1162261467"},
      {"2", "^", "-1", "0"},
      {"2", "^", "31", "2147483647"},
      {"-2", "^", "99", "-2147483648"},
      {"0", "^", "-1", "2147483647"},
      {"2147483647", "+", "1", "-2147483648"},
      {"0x80000000", "-", "1", "2147483647"},
      {"65537", "*", "65536", "65536"},
  };
  for (const auto& [left, operation, right, result] : rows) {
    const std::string chunks[] = {
        "\nreturn (" + left + ")" + operation + "(" + right + ")",
        "local a, b = " + left + ", " + right + "\nreturn a" + operation + "b",
        "\nreturn '" + left + "'" + operation + "'" + right + "'",
    };
    for (const std::string& chunk : chunks) EXPECT_EQ(run(L, chunk), result) << chunk;
  }
}

TEST_F(Lua, ReadsAndPrintsThirtyTwoBits) {
  expectRows({
      {"010, 4294967296, 0xFFFFFFFF, 0x100000000", "10 2147483647 -1 -1"},
      {"tonumber('1.5'), tonumber('1e3'), tonumber(' -99999999999 ')", "nil nil -2147483648"},
      {"tonumber('ff', 16), tonumber('-ff', 16), tonumber('fffffffff', 16)", "255 -255 -1"},
      {"1.5", "error: test:1: malformed number near '1.5'"},
      {"('%d %05i %x %u %.1f'):format(-1, 42, -1, -1, 3)", "-1 00042 ffffffff 4294967295 3.0"},
      {"math.pi, math.huge, math.sqrt(17), math.fmod(-7, 3)", "3 2147483647 4 -1"},
      {"math.sqrt(-1), math.log(0), math.abs(0x80000000)", "0 -2147483648 2147483647"},
      {"os.date('!%Y-%m-%d', 86400), os.clock() < 600", "1970-01-02 true"},
  });
}

TEST_F(Lua, RandomCoversItsRange) {
  run(L, R"(function spread(...)
    local seen, count, low, high = {}, 0, math.huge, -math.huge
    for _ = 1, 1000 do
      local n = math.random(...)
      if not seen[n] then seen[n], count = true, count + 1 end
      low, high = math.min(low, n), math.max(high, n)
    end
    return count, low, high
  end)");
  expectRows({
      {"spread(10)", "10 1 10"},
      {"spread(-2, 2)", "5 -2 2"},
      {"spread()", "1 0 0"},
      {"(spread(0x80000000, 0x7FFFFFFF))", "1000"},
      {"math.random(0)", "error: test:1: bad argument #1 to 'random' (interval is empty)"},
  });
}

TEST_F(Lua, StatesOnSeparateThreadsAreIndependent) {
  const auto work = [](int seed) {
    const LogHolder silent;
    ScriptState state;
    EXPECT_EQ(createScriptState(state, silent, nullptr, /*pooled=*/false), QEL_OK);
    return run(state.get(), "math.randomseed(" + std::to_string(seed) + R"()
      local days = {}
      for i = 1, 2000 do days[i] = os.date('!%x', math.random(math.huge)) end
      return table.concat(days))");
  };
  std::string beside;
  std::thread other([&] { beside = work(1); });
  const std::string here = work(2);
  other.join();
  EXPECT_EQ(beside, work(1));
  EXPECT_EQ(here, work(2));
  EXPECT_NE(here, beside);
}

TEST_F(Lua, ExceptionsFromCFunctionsBecomeErrors) {
  lua_register(L, "exhausted", [](lua_State*) -> int { throw std::bad_alloc(); });
  lua_register(L, "broken", [](lua_State*) -> int { throw std::runtime_error("100%s broken"); });
  lua_register(L, "odd", [](lua_State*) -> int { throw 1; });
  expectRows({
      {"pcall(exhausted)", "false not enough memory"},
      {"pcall(broken)", "false 100%s broken"},
      {"pcall(odd)", "false unknown exception"},
      {"xpcall(broken, string.upper)", "false 100%S BROKEN"},
      {"(xpcall(broken, broken))", "false"},
      {"coroutine.resume(coroutine.create(function() broken() end))", "false 100%s broken"},
      {"pcall(rex_pcre.gsub, 'abc', 'b', broken)", "false 100%s broken"},
  });
  lua_getglobal(L, "exhausted");
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRMEM);
}

TEST_F(Lua, RunningOutOfMemoryLeavesTheHostsStreamsOpen) {
  const auto streams = [] {
    return std::pair(fcntl(STDIN_FILENO, F_GETFD), fcntl(STDOUT_FILENO, F_GETFD));
  };
  const auto before = streams();
  for (int successes = 0, status = LUA_ERRMEM; status == LUA_ERRMEM; ++successes) {
    ScriptState bare(lua_newstate(plainAlloc, nullptr));
    {
      const FailingAllocation failure(bare.get(), successes);
      status = lua_cpcall(bare.get(), luaopen_io, nullptr);
    }
    bare.reset();
    ASSERT_EQ(streams(), before) << successes;
  }
}

TEST_F(Lua, RegularExpressionsWorkOnIntegers) {
  expectRows({
      {"require('rex_pcre') == rex_pcre, rex_pcre2", "true nil"},
      {R"(rex_pcre.find('an ID=42', [[id=(\d+)]], 1, 'i'))", "4 8 42"},
      {"rex_pcre.gsub('a-b-c', '(\\\\w)-', '%1+')", "a+b+c 2 2"},
      {"rex_pcre.find('ba', 'a', 1, rex_pcre.flags().ANCHORED)", "nil"},
      {"rex_pcre.new('(a)(b)'):patterninfo().CAPTURECOUNT", "2"},
      {"(pcall(rex_pcre.new, '('))", "false"},
  });
}

}  // namespace
}  // namespace qel::test
