#include "engine/default_log.h"

#include <gmock/gmock.h>

#include <string>

namespace qel {
namespace {

TEST(DefaultLog, WritesTimeLabelAndMessageWithinTheLevel) {
  const std::string time = R"(\[[0-9]{2}\.[A-Z][a-z]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\] )";
  const struct {
    int limit, level;
    std::string line;
  } cases[] = {{7, 1, time + R"(\[CRITICAL\]: n=5)"},
               {3, 2, time + R"(\[ERROR\]: n=5)"},
               {3, 3, time + R"(  \[WARNING\]: n=5)"},
               {7, 4, time + R"(\[NOTICE\]: n=5)"},
               {7, 5, time + R"(\[INFO\]: n=5)"},
               {7, 6, time + "\t\\[DEBUG\\]: n=5"},
               {7, 7, time + "n=5"},
               {3, 5, ""},
               {3, 9, R"(\[UNKNOWN\]: n=5)"},
               {3, -1, time + R"(\[UNKNOWN\]: n=5)"},
               {0, 9, ""},
               {7, 0, ""}};
  for (const auto& [limit, level, line] : cases) {
    currentLogLevel = limit;
    testing::internal::CaptureStdout();
    defaultLog(level, "n=%d", 5);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::MatchesRegex("^" + line + "$"))
        << "level " << level << " of " << limit;
  }
}

}  // namespace
}  // namespace qel
