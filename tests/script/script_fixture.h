/*
 * Gives script tests a fresh Lua state, a script lookup held in memory and a recorded log. SetUp
 * builds the state from `holder_` and `scripts_`; tests then run chunks in it through `run` or
 * `evaluate` and compare the results as text.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "script/lua_stack.h"
#include "script/script_state.h"
#include "support/log_recorder.h"

namespace qel::test {

// Holds source text where a database holds bytecode: Lua loads either.
class Scripts final : public ScriptLookup {
 public:
  void add(const std::string& id, const std::string& source) {
    records_[id] = {.dump = source, .entryPoint = "entry", .type = "analyser"};
  }

  // `out` stays untouched when the id is unknown. The pointer remains good while more scripts are
  // added, since map nodes do not move.
  QEL_ERROR getScriptInfo(std::string_view id, const ScriptRecord*& out) const override {
    const auto found = records_.find(id);
    if (found == records_.end()) return QEL_NOT_FOUND;
    out = &found->second;
    return QEL_OK;
  }

 private:
  std::map<std::string, ScriptRecord, std::less<>> records_;
};

// All values that a chunk returns, as texts with spaces between; or "error: " and the error.
inline std::string run(lua_State* L, const std::string& chunk) {
  const StackGuard guard(L);
  const int before = lua_gettop(L);
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=test") || lua_pcall(L, 0, LUA_MULTRET, 0)) {
    return std::string("error: ") + errorText(L);
  }
  std::string values;
  // `last` is taken before the loop pushes values of its own.
  for (int index = before + 1, last = lua_gettop(L); index <= last; ++index) {
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    if (index > before + 1) values += ' ';
    values += *toBytes(L, -1);
    lua_pop(L, 1);
  }
  return values;
}

// Makes one allocation of a plain state fail, for as long as it lives.
class FailingAllocation {
 public:
  FailingAllocation(lua_State* L, int successesBefore) : state_(L), left_(successesBefore) {
    lua_setallocf(L, allocate, this);
  }
  // Puts back plainAlloc instead of a saved allocator, so this fits only a state that used
  // plainAlloc before.
  ~FailingAllocation() { lua_setallocf(state_, plainAlloc, nullptr); }

  bool happened() const { return left_ < 0; }

 private:
  static void* allocate(void* self, void* block, size_t oldSize, size_t newSize) {
    // Frees and shrinks are not counted. With 2 successes, two growths take `left_` from 2 to 0,
    // the third sees 0, gets null and leaves -1, and later ones pass again.
    if (newSize > oldSize && static_cast<FailingAllocation*>(self)->left_-- == 0) return nullptr;
    return plainAlloc(nullptr, block, oldSize, newSize);
  }

  lua_State* state_;
  int left_;
};

class ScriptTest : public testing::Test {
 protected:
  struct Row {
    std::string expression;
    std::string values;
  };

  void SetUp() override {
    ASSERT_EQ(createScriptState(state_, holder_, &scripts_, /*pooled=*/false), QEL_OK);
    L = state_.get();
  }

  std::string evaluate(const std::string& expression) { return run(L, "return " + expression); }

  void expectRows(std::initializer_list<Row> rows) {
    for (const Row& row : rows) EXPECT_EQ(evaluate(row.expression), row.values) << row.expression;
  }

  void setHandle(const char* name, const void* address) {
    pushHandle(L, address);
    lua_setglobal(L, name);
  }

  LogRecorder log_;
  const LogHolder holder_{Logger(LogRecorder::callback)};
  Scripts scripts_;
  // Declared after the log, holder and scripts that it was created with, so that it is destroyed
  // before them.
  ScriptState state_;
  lua_State* L = nullptr;
};

}  // namespace qel::test
