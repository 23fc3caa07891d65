/*
 * Drives the script runners with small Lua sources and checks what a caller gets back: the result
 * code, the answer kept in the runner and the log text. Tests store a source in `scripts_`, load
 * it, call the runner and may read Lua globals such as `seen` or `calls` back with `evaluate`.
 * Runners that are given `L` work in the fixture's state, so their globals outlive them; runners
 * made without a state, or with a null one, have their own.
 */
#include "script/runners.h"

#include <stdexcept>

#include "script/script_fixture.h"

namespace qel::test {
namespace {

// Notes the arguments of each call in the global `seen`, with handles by the names that they have
// among the globals.
constexpr const char* kRecordingScript = R"(
  function entry(...)
    local shown = {}
    for i = 1, select('#', ...) do
      local value = select(i, ...)
      shown[i] = type(value) == 'string' and ('%q'):format(value) or tostring(value)
      for _, name in ipairs{'items', 'list', 'cats', 'storages', 'null'} do
        if _G[name] == value then shown[i] = name end
      end
    end
    seen = (seen or '') .. '(' .. table.concat(shown, ' ') .. ')'
    return {offset = 7, is_work_done = true}
  end)";

class Runners : public ScriptTest {
 protected:
  template <class Runner>
  void load(Runner& runner, const std::string& source) {
    // A runner that already has a script answers a further load with QEL_OK but keeps the old
    // script, so a reused runner must be unloaded first.
    runner.unload();
    scripts_.add("script", source);
    ASSERT_EQ(runner.load(&scripts_, "script"), QEL_OK);
    log_.clear();
  }

  // What the script sees of one call and one reset.
  template <class Runner, class... Args>
  std::string callAndReset(Args&&... args) {
    Runner runner("owner", holder_.log, L);
    EXPECT_EQ(runner.call(args...), QEL_NOT_APPLICABLE);
    load(runner, kRecordingScript);
    // `seen` lives in `L`, not in the runner, so text from an earlier runner would otherwise stand
    // before this one's.
    run(L, "seen = nil");
    EXPECT_EQ(runner.call(args...), QEL_OK);
    EXPECT_TRUE(runner.offset() == 7 && runner.isWorkDone());
    runner.reset();
    EXPECT_TRUE(runner.offset() == 0 && !runner.isWorkDone() && runner.loaded());
    EXPECT_EQ(lua_gettop(L), 0);
    return evaluate("seen");
  }

  ItemMap items_;
  PropertyRecords list_;
  CategoryScores cats_;
  StorageList storages_;
};

// The expected texts have two groups, the call and then the clear call that reset makes. The SN
// runner adds a third argument, true, when it clears, after empty data and a null handle; the
// others put the flag first, false for a call and true alone for a clear.
TEST_F(Runners, AnalysersFollowTheirCallingConventions) {
  setHandle("items", &items_);
  setHandle("list", &list_);
  setHandle("cats", &cats_);
  setHandle("storages", &storages_);
  setHandle("null", nullptr);
  EXPECT_EQ(callAndReset<SNAnalyserSE>(std::string_view("a\0b", 3), items_),
            R"(("a\000b" items)("" null true))");
  EXPECT_EQ(callAndReset<CATEnvAnalyserSE>("url", storages_, cats_),
            R"((false "url" storages cats)(true))");
  EXPECT_EQ(
      callAndReset<CATChunkAnalyserSE>("data", storages_, list_, cats_, 3, true, CHUNK_LAST, "url"),
      R"((false "data" storages list cats 3 true 4 "url")(true))");
  EXPECT_EQ(callAndReset<SEAAnalyserSE>("data", storages_, list_),
            R"((false "data" storages list)(true))");
  EXPECT_EQ(callAndReset<WMAnalyserSE>("data", storages_, items_),
            R"((false "data" storages items)(true))");
}

// The script answers by its count of calls: first the joined text, then the number 5, which is
// taken as text, then nil, which is a bad result type and leaves the previous answer in place.
TEST_F(Runners, ADetectorAnswersATextAndHasNoClearCall) {
  DetectorSE detector("owner", holder_.log, L);
  load(detector, R"(calls = 0
    function entry(url, data, kind)
      calls = calls + 1
      return ({url .. data .. kind, 5})[calls]
    end)");
  EXPECT_EQ(detector.call("u", "d", "k"), QEL_OK);
  EXPECT_EQ(detector.answer(), "udk");
  EXPECT_EQ(detector.call({}, {}, {}), QEL_OK);
  EXPECT_EQ(detector.call({}, {}, {}), QEL_FAILED);
  EXPECT_TRUE(log_.has(QEL_LOG_ERROR, "owner : bad script result type\n"));
  EXPECT_EQ(detector.answer(), "5");
  detector.reset();
  EXPECT_EQ(detector.answer(), "");
  EXPECT_EQ(evaluate("calls"), "3");
}

TEST_F(Runners, EveryOutcomeOfACallIsLoggedAndLeavesTheStackLevel) {
  const std::string bad = "owner : bad return parameter found as not a ";
  const std::string raised =
      "owner : could not call analyser script [script] entry point [entry] as ";
  const struct {
    std::string body;
    QEL_ERROR result;
    // What the runner reports afterwards: the string '12' converts to 12, and a wrong is_work_done
    // leaves 3, because the offset was taken before the flag was checked.
    int offset;
    std::string logged;
  } rows[] = {
      {"return {offset = '12', is_work_done = false}", QEL_OK, 12, ""},
      {"", QEL_FAILED, 0, bad + "table\n"},
      {"return {offset = 'x', is_work_done = true}", QEL_FAILED, 0, bad + "number\n"},
      {"return {offset = 3, is_work_done = 1}", QEL_FAILED, 3, bad + "bool\n"},
      {"error('100%s', 0)", QEL_NOT_APPLICABLE, 0, raised + "[100%s]\n"},
      {"error({})", QEL_NOT_APPLICABLE, 0, raised + "[unknown error]\n"},
      {"return setmetatable({}, {__index = function() error('boom', 0) end})", QEL_FAILED, 0,
       "Catenv process answer: Exception from script engine: boom\n"},
  };
  CATEnvAnalyserSE runner("owner", holder_.log, L);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.body);
    load(runner, "function entry() " + row.body + " end");
    EXPECT_EQ(runner.call("url", storages_, cats_), row.result);
    EXPECT_EQ(runner.offset(), row.offset);
    EXPECT_EQ(log_.text(), row.logged);
    EXPECT_EQ(lua_gettop(L), 0);
  }
}

TEST_F(Runners, ExceptionsOutsideTheProtectedCall) {
  // Once this chunk has run, reading a missing global raises an error. It defines no `entry`, so
  // the lookup of the entry point fails before a protected call of it could begin.
  const std::string vanishing = "setmetatable(_G, {__index = function() error('boom', 0) end})";
  SNAnalyserSE sn("owner", holder_.log);
  load(sn, vanishing);
  // SN logs the exception in both cases: a call turns it into QEL_FAILED, while unload lets it out
  // and still counts as done.
  EXPECT_EQ(sn.call("data", items_), QEL_FAILED);
  EXPECT_THROW(sn.unload(), std::runtime_error);
  EXPECT_FALSE(sn.loaded());
  EXPECT_EQ(log_.text(),
            "SN analyzer call: Exception from script engine: boom\n"
            "SN Analyzer cleanup: Exception from script engine: boom\n");

  WMAnalyserSE wm("owner", holder_.log);
  load(wm, vanishing);
  EXPECT_THROW(wm.call("data", storages_, items_), std::runtime_error);
  EXPECT_THROW(wm.reset(), std::runtime_error);
  EXPECT_EQ(log_.text(), "");
}

TEST_F(Runners, AFailedClearIsLogged) {
  SEAAnalyserSE runner("owner", holder_.log);
  load(runner, "function entry() error(42, 0) end");
  runner.reset();
  EXPECT_TRUE(log_.has(
      QEL_LOG_ERROR,
      "owner : could not call analyser script [script] entry point [entry] for clear as [42]\n"));
}

TEST_F(Runners, LoadFailsCleanlyAndKeepsTheFirstScript) {
  scripts_.add("garbled", "\x1bLua");
  scripts_.add("failing", "error('boom')");
  scripts_.add("first", "function entry() return 'first' end return 1, 2");
  scripts_.add("second", "function entry() return 'second' end");
  for (lua_State* shared : {L, static_cast<lua_State*>(nullptr)}) {
    log_.clear();
    DetectorSE runner("owner", holder_.log, shared);
    EXPECT_EQ(runner.load(nullptr, "first"), QEL_FAILED);
    for (const char* name : {"absent", "garbled", "failing"}) {
      EXPECT_EQ(runner.load(&scripts_, name), QEL_FAILED);
    }
    EXPECT_FALSE(runner.loaded());
    EXPECT_EQ(runner.load(&scripts_, "first"), QEL_OK);
    EXPECT_EQ(runner.load(&scripts_, "second"), QEL_OK);
    EXPECT_EQ(runner.call("", "", ""), QEL_OK);
    EXPECT_EQ(runner.answer(), "first");
    // The null lookup, the absent id and the ignored second load add no line here.
    EXPECT_EQ(log_.text(),
              "owner : failed to load script [garbled]\n"
              "owner : failed to interpret buffer by script engine\n"
              "owner : script [first] is loaded and ready to run\n");
    EXPECT_EQ(lua_gettop(L), 0);
  }
}

TEST_F(Runners, OnlyASharedStateOutlastsUnloadAndTheRunnerMayOutlastIt) {
  DetectorSE own("owner", holder_.log);
  DetectorSE borrower("owner", holder_.log, L);
  for (DetectorSE* runner : {&own, &borrower, &own, &borrower}) {
    // `loads` counts how often the source ran in one state. `own` gets a new state with its second
    // load and stays at 1, while `borrower` finds its old count in `L` and reaches 2.
    load(*runner, "loads = (loads or 0) + 1 function entry() return loads end");
    ASSERT_EQ(runner->call("", "", ""), QEL_OK);
  }
  EXPECT_EQ(own.answer(), "1");
  EXPECT_EQ(borrower.answer(), "2");
  // Drops the shared state while `borrower` is still alive, so its destructor has to manage
  // without `L`.
  state_.reset();
}

TEST_F(Runners, AStateRecoversFromAnyFailedAllocation) {
  scripts_.add("script", R"(
    function entry(data, items, clear)
      if clear then return end
      qel_engine.set_data(items, 1, 13, 1, qel_engine.decode_html_entities(data), 0, #data)
      return {offset = tostring(#data), is_work_done = true}
    end)");
  SNAnalyserSE runner("owner", holder_.log, L);
  const auto page = [&] {
    return runner.load(&scripts_, "script") == QEL_OK && runner.call("&lt;a&gt;", items_) == QEL_OK;
  };
  // Round n lets n growing allocations pass and fails the next one, so the failure moves through
  // load and call step by step until a round ends without meeting it.
  for (int successes = 0;; ++successes) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    try {
      const FailingAllocation failure(L, successes);
      ASSERT_TRUE(page()) << successes;
      // A failure that happened must come out as bad_alloc, not be swallowed by a page that
      // reports success.
      ASSERT_FALSE(failure.happened()) << successes;
      return;
    } catch (const std::bad_alloc&) {
    }
    ASSERT_EQ(lua_gettop(L), 0);
    ASSERT_TRUE(page()) << successes;
    // Otherwise the next round would find the script already loaded and could not fail inside
    // load.
    runner.unload();
  }
}

}  // namespace
}  // namespace qel::test
