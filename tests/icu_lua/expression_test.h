#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "icu_lua/unicode_state.h"

namespace qel::test {

class ExpressionTest : public testing::Test {
 protected:
  struct Row {
    std::string expression;
    std::string outcome;
  };

  void expectValues(std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
      EXPECT_EQ(lua_.evaluate(row.expression), row.outcome) << row.expression;
    }
  }

  // For errors that have the caller's position in front.
  void expectErrors(std::initializer_list<Row> rows) {
    for (const Row& row : rows) expectValues({{row.expression, "error: test:1: " + row.outcome}});
  }

  UnicodeState lua_;
};

}  // namespace qel::test
