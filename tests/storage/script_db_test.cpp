/*
 * Checks how script bases are split into sources and how the script database turns those into
 * stored bytecode. A load joins chunk records into sources, runs them and calls their `register`
 * function, which returns the id, type and entry point for the stored record. `getScriptInfo` and
 * `query` then find the record by its id. Text of an unfinished script can wait for the next
 * input, and much of the file is about where it may and may not carry over.
 */
#include "storage/script_db.h"

#include <gmock/gmock.h>

#include "script/lua_stack.h"
#include "script/script_state.h"
#include "storage/script_base.h"
#include "storage_fixture.h"
#include "support/little_endian.h"
#include "support/script_base_writer.h"
#include "support/sqze_writer.h"

namespace qel {
namespace {

using test::chunkRecord;
using test::le32;
using test::registeredScript;
using test::scriptBase;
using test::squeeze;
using testing::ElementsAre;

TEST(ScriptBase, JoinsRecordsAndTakesNothingFromDamagedContent) {
  const std::string whole = chunkRecord("a", true);
  // A record is a length, a flag word and the text. The row with 0xFFFFFF00 and 2 shows that the
  // flag's low byte decides: the first goes on, the second ends the script. In the last row the
  // length plus its 8 header bytes wraps to 0 in 32 bits and must still be refused.
  const struct {
    std::string content;
    bool sound;
    std::vector<std::string> sources;
    // What waits for the next input. It starts as "^", so a source that begins with this mark has
    // taken up text carried over from before.
    std::string pending;
  } cases[] = {
      {chunkRecord("a = 1", false) + chunkRecord(" b = 2", true), true, {"^a = 1 b = 2"}, ""},
      {whole + chunkRecord("", true) + chunkRecord("b", false), true, {"^a", ""}, "b"},
      {le32(1) + le32(0xFFFFFF00) + "a" + le32(0) + le32(2), true, {"^a"}, ""},
      {"7 bytes", false, {}, "^"},
      {whole + "7 bytes", false, {}, ""},
      {whole + le32(2) + le32(1) + "b", false, {}, ""},
      {whole + le32(0xFFFFFFF8) + le32(1), false, {}, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.content));
    std::string pending = "^";
    std::vector<std::string> sources;
    EXPECT_EQ(readScriptBase(row.content, pending, sources), row.sound);
    EXPECT_EQ(sources, row.sources);
    EXPECT_EQ(pending, row.pending);
  }
}

class ScriptDbTest : public StorageTest {
 protected:
  QEL_ERROR load(const std::vector<std::string>& sources) {
    return db_.loadUnpackedBufferBase(scriptBase(sources, 16), false);
  }

  std::string write(const std::string& name, const std::vector<std::string>& sources) {
    return dir_.write(name, squeeze(scriptBase(sources)));
  }

  // The script's entry point, or "absent".
  std::string entryOf(std::string_view id) {
    const ScriptRecord* record = nullptr;
    return db_.getScriptInfo(id, record) == QEL_OK ? record->entryPoint : "absent";
  }

  ScriptDB db_{engine_, QEL_STORAGE_CAT_SCRIPTS, {"%s%.4d%s", "cat", ".dat"}};
  const std::string path_ = dir_.path();
};

TEST_F(ScriptDbTest, KeepsBytecodeThatRunsInAnotherState) {
  const ScriptRecord* record = nullptr;
  EXPECT_EQ(db_.getScriptInfo("id1", record), QEL_NOT_APPLICABLE);
  ASSERT_EQ(load({registeredScript("id1", "answer = 6 * 7", "run", "html")}), QEL_OK);
  EXPECT_EQ(db_.getScriptInfo("", record), QEL_BAD_ARGUMENT);
  EXPECT_EQ(db_.getScriptInfo("id", record), QEL_NOT_FOUND);
  ASSERT_EQ(db_.getScriptInfo("id1", record), QEL_OK);
  EXPECT_EQ(record->type, "html");
  EXPECT_EQ(record->entryPoint, "run");

  QueryResults found(2);
  EXPECT_EQ(db_.query("id1", QueryKind::kUrlLists, found), QEL_BAD_ARGUMENT);
  EXPECT_EQ(db_.query("id2", QueryKind::kScript, found), QEL_NOT_FOUND);
  EXPECT_TRUE(logged(6, "ScriptDB: script id2 not found\n"));
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(db_.query("id1", QueryKind::kScript, found), QEL_OK);
  EXPECT_THAT(found, ElementsAre(QueryResultEntry{0, record->dump}));

  const LogHolder holder;
  ScriptState state;
  ASSERT_EQ(createScriptState(state, holder, nullptr, false), QEL_OK);
  // The source text was compiled on loading. The dump runs below in a state that has no script
  // lookup, and it sets `answer` to 42.
  ASSERT_TRUE(record->dump.starts_with(LUA_SIGNATURE));
  ASSERT_EQ(luaL_loadbuffer(state.get(), record->dump.data(), record->dump.size(), "id1"), 0);
  ASSERT_EQ(lua_pcall(state.get(), 0, 0, 0), 0);
  lua_getglobal(state.get(), "answer");
  EXPECT_EQ(toNumber(state.get(), -1), 42);
}

TEST_F(ScriptDbTest, SkipsAFaultyScriptAndLoadsTheOthers) {
  // Broken syntax, errors, a missing `register` and bad return values. The last source leaves
  // globals behind that raise on missing names and on nil values, and the script after it must
  // still register.
  const std::pair<const char*, const char*> cases[] = {
      {"this is no Lua", "with err=3: syntax error: [string \"loading\"]:1:"},
      {"error({})", "failed to interpret buffer"},
      {"x = 1", "failed to register script"},
      {"function register() error() end", "failed to register script"},
      {"function register() return 'bad', 't', {} end", "wrong return parameters"},
      {"function register() return 'bad', 't' end", "wrong return parameters"},
      {"register = nil setmetatable(_G, {__index = error, __newindex = function(t, k, v)\n"
       "  rawset(t, k, assert(v)) end})",
       "failed to register script"},
  };
  int round = 0;
  for (const auto& [source, complaint] : cases) {
    SCOPED_TRACE(source);
    log_.clear();
    // Ids stay in the database from round to round and keep their first script, so reused ones
    // would prove nothing about the later rounds.
    const std::string id = std::to_string(++round);
    EXPECT_EQ(load({registeredScript("before" + id), source, registeredScript("after" + id)}),
              QEL_PARTLY_LOADED);
    EXPECT_EQ(log_.count(complaint), 1u) << log_.text();
    EXPECT_TRUE(logged(6, "Loaded: [2]; expected: [3]\n"));
    EXPECT_EQ(entryOf("before" + id) + entryOf("after" + id) + entryOf("bad"), "runrunabsent");
  }
}

TEST_F(ScriptDbTest, AScriptWithoutRegisterDoesNotTakeTheIdOfAFailedOne) {
  // The first source defines `register` and then fails. If that function were left in place, the
  // second source, which has none, would be stored as "victim".
  EXPECT_EQ(load({registeredScript("victim") + "error('late')", "x = 1"}), QEL_LOAD_FAILED);
  EXPECT_EQ(entryOf("victim"), "absent");
}

TEST_F(ScriptDbTest, ScriptsOfOneLoadShareGlobalsAndCanRequireStoredOnes) {
  ASSERT_EQ(load({registeredScript("library", "function twice(n) return 2 * n end")}), QEL_OK);
  // The assertion shows that globals of the earlier load are gone; the require brings `twice` back
  // from the stored script. The next source then returns 8, 5 and 10, and the numbers serve as
  // texts for id, type and entry point.
  ASSERT_EQ(load({registeredScript("first",
                                   "assert(not twice)\n"
                                   "qel_engine.require(_G['qel_engine::SCRIPT_DB'], 'library')"),
                  "function register() return twice(4), 5, twice(5) end"}),
            QEL_OK);
  EXPECT_EQ(entryOf("8"), "10");
}

TEST_F(ScriptDbTest, AnIdKeepsItsFirstScript) {
  EXPECT_EQ(load({registeredScript("id", "", "first"), registeredScript("id", "", "second")}),
            QEL_OK);
  // A repeated id counts as loaded, although its script is not taken.
  EXPECT_EQ(load({registeredScript("id", "", "third")}), QEL_OK);
  EXPECT_EQ(entryOf("id"), "first");
}

TEST_F(ScriptDbTest, AScriptGoesOnInTheNextBufferOrFileButNotInTheNextScan) {
  const auto head = [](const std::string& id) {
    return squeeze(chunkRecord("function register() return '" + id + "',", false));
  };
  const std::string tail = squeeze(chunkRecord("'type', 'run' end", true));

  // No script is complete yet, so the load fails, but the text waits for the next buffer. It
  // survives the scan and the file list in between, because files do not share the pending text of
  // buffers.
  EXPECT_EQ(db_.loadBufferBase(head("buffered"), true), QEL_LOAD_FAILED);

  dir_.write("catzd0001.dat", head("filed"));
  const std::string tailFile = dir_.write("catzd0002.dat", tail);
  dir_.write("catzd0003.dat", head("lost"));
  EXPECT_EQ(db_.loadBase(path_), QEL_OK);
  EXPECT_TRUE(logged(5, "all 3 files was successfully loaded from [" + path_ + "]\n"));
  // The scan ended with the open head of "lost". It is dropped there, so this tail has nothing to
  // complete.
  EXPECT_EQ(db_.loadFromFiles({tailFile}), QEL_LOAD_FAILED);

  EXPECT_EQ(db_.loadBufferBase(tail, false), QEL_OK);
  EXPECT_EQ(entryOf("buffered") + entryOf("filed") + entryOf("lost"), "runrunabsent");

  const std::string headFile = dir_.write("head", head("joined"));
  // A damaged or missing file between the two halves also drops the head, so that the tail cannot
  // be joined to the wrong text.
  for (const std::string& gap : {dir_.write("damaged", "no container"), path_ + "/missing"}) {
    db_.loadFromFiles({headFile, gap, tailFile});
    EXPECT_EQ(entryOf("joined"), "absent") << "across " << gap;
  }
}

TEST_F(ScriptDbTest, ReportsOnFilesFirstAndOnScriptsWhenAllFilesLoaded) {
  EXPECT_EQ(db_.loadBase(path_), QEL_MISSING);
  EXPECT_TRUE(logged(2, "No DB files found at [" + path_ + "]\n"));
  EXPECT_EQ(db_.loadFromFiles({}), QEL_MISSING);

  dir_.write("cat0001.dat", squeeze("7 bytes"));
  EXPECT_EQ(db_.loadBase(path_), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(2, "none of 1 files was loaded from [" + path_ + "]\n"));

  const std::string junk = dir_.write("cat0002.dat", "junk");
  const std::string good = write("cat0003.dat", {registeredScript("good")});
  EXPECT_EQ(db_.loadBase(path_), QEL_PARTLY_LOADED);
  EXPECT_TRUE(logged(6, "ScriptDB::loadScriptBase() : failed unsqueezing [" + junk + "]\n"));
  EXPECT_TRUE(logged(3, "only 1 of 3 files was successfully loaded from [" + path_ + "]\n"));
  EXPECT_EQ(entryOf("good"), "run");

  EXPECT_EQ(db_.loadFromFiles({good}), QEL_OK);
  EXPECT_EQ(db_.loadFromFiles({good, path_ + "/absent"}), QEL_PARTLY_LOADED);
  EXPECT_TRUE(logged(3, "only 1 of 2 files was successfully loaded\n"));
  // Both files are read, so the log reports full success, while the result is lowered by the one
  // script that does not compile.
  EXPECT_EQ(db_.loadFromFiles({good, write("broken", {"no Lua"})}), QEL_PARTLY_LOADED);
  EXPECT_TRUE(logged(5, "all 2 files was successfully loaded\n"));
}

TEST_F(ScriptDbTest, ADamagedBufferRegistersNoneOfItsScripts) {
  const std::string content = scriptBase({registeredScript("id")});
  // The script in front is complete, but the stray byte behind it spoils the whole buffer.
  EXPECT_EQ(db_.loadUnpackedBufferBase(content + "x", true), QEL_LOAD_FAILED);
  EXPECT_EQ(db_.loadBufferBase(content, true), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(6, "ScriptDB::loadScriptBase() : failed unsqueezing buffer\n"));
  EXPECT_EQ(entryOf("id"), "absent");
}

}  // namespace
}  // namespace qel
