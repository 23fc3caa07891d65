/*
 * Checks that script states with and without a pool allocator offer scripts the same libraries,
 * that closing a state does not depend on what scripts write to its globals, and that an error
 * outside a protected call becomes a C++ exception.
 */
#include <stdexcept>

#include "script/script_fixture.h"

namespace qel::test {
namespace {

using State = ScriptTest;

TEST_F(State, PlainAndPooledOfferTheSameWorld) {
  ScriptState pooled;
  ASSERT_EQ(createScriptState(pooled, holder_, nullptr, /*pooled=*/true), QEL_OK);
  for (lua_State* state : {L, pooled.get()}) {
    EXPECT_EQ(lua_gettop(state), 0);
    EXPECT_EQ(run(state, R"(
      local names = {}
      for name in pairs(package.loaded) do names[#names + 1] = name end
      table.sort(names)
      return unpack(names))"),
              "_G coroutine debug icu icu.normalizer icu.ustring icu.utf8 io math os package "
              "qel_engine rex_pcre string table");
    // The binding borrows the state's allocator for a buffer, which here outgrows the pool.
    EXPECT_EQ(run(state, "return #rex_pcre.gsub(('a'):rep(9000), 'a', 'bcd')"), "27000");
  }

  // The fixture's state has a script lookup and no pool; the other has a pool and was given a null
  // lookup, which leaves its global nil.
  const std::string ties =
      "return _G['qel_engine::IsUsingPoolAllocator'], type(_G['qel_engine::SCRIPT_DB']), "
      "type(_G['qel_engine::LOG'])";
  EXPECT_EQ(run(L, ties), "nil userdata userdata");
  EXPECT_EQ(run(pooled.get(), ties), "true nil userdata");
}

// A pool that is not deleted shows as a leak under the sanitizers.
TEST_F(State, ClosesWhateverAScriptSaysAboutThePool) {
  for (const bool pooled : {false, true}) {
    ScriptState state;
    ASSERT_EQ(createScriptState(state, holder_, nullptr, pooled), QEL_OK);
    // Flips the flag in both states, from nil to true and from true to false, so closing by its
    // value would treat both wrongly.
    ASSERT_EQ(run(state.get(), "local n = 'qel_engine::IsUsingPoolAllocator' _G[n] = not _G[n]"),
              "");
    EXPECT_EQ(closeScriptState(state.release()), QEL_OK);
  }
  EXPECT_EQ(closeScriptState(nullptr), QEL_BAD_ARGUMENT);
}

TEST_F(State, AnUnprotectedErrorIsThrownAndLeavesTheStateUsable) {
  for (const Row& row : {Row{"error('boom', 0)", "boom"}, Row{"error({})", "unknown error"}}) {
    ASSERT_EQ(luaL_loadstring(L, row.expression.c_str()), 0);
    EXPECT_THAT([&] { lua_call(L, 0, 0); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq(row.values)));
    EXPECT_EQ(evaluate("1 + 1"), "2");
  }
}

}  // namespace
}  // namespace qel::test
