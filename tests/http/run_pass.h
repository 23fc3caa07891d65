#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "http/http_filter.h"
#include "support/log_recorder.h"
#include "support/splits.h"

namespace qel::test {

using Pass = QEL_ERROR (*)(HttpFilterState&, std::string_view, std::string_view&);

// One call of a pass and what it must answer.
struct Call {
  std::string chunk;
  QEL_ERROR code;
  std::string out = {};
};

inline void expectCalls(Pass pass, const std::vector<Call>& calls) {
  HttpFilterState state{Logger(LogRecorder::callback)};
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i + 1));
    std::string_view out = "stale";
    const QEL_ERROR code = pass(state, calls[i].chunk, out);
    EXPECT_EQ(code, calls[i].code);
    if (isFilterSuccess(code)) {
      EXPECT_EQ(out, calls[i].out);
    }
  }
}

// All output for a well-formed message and its closing call.
inline std::string outputOf(Pass pass, Pieces pieces) {
  HttpFilterState state{Logger()};
  std::string output;
  pieces.emplace_back();
  for (const std::string_view piece : pieces) {
    std::string_view out;
    const QEL_ERROR code = pass(state, piece, out);
    if (code != QEL_OK && code != QEL_NEED_MORE) return "failed with " + std::to_string(code);
    output += out;
  }
  return output;
}

inline void expectInEverySplit(Pass pass, std::string_view message, std::string_view expected) {
  for (const Split& split : splitsOf(message)) {
    ASSERT_EQ(outputOf(pass, split.pieces), expected) << split.name << " of\n" << message;
  }
}

}  // namespace qel::test
