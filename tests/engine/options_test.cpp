#include "engine/options.h"

#include <gmock/gmock.h>

#include "engine/default_log.h"
#include "support/log_recorder.h"

namespace qel {
namespace {

class Options : public testing::Test {
 protected:
  QEL_ERROR set(int code, QEL_OptionValue value, int size = 0) {
    log.clear();
    return setEngineOption(options, logger, code, value, size);
  }
  QEL_ERROR setPointer(int code, const void* pointer, int size = 0) {
    return set(code, reinterpret_cast<QEL_OptionValue>(pointer), size);
  }

  test::LogRecorder log;
  Logger logger{test::LogRecorder::callback};
  qel_options options;
};

TEST_F(Options, LogWhatTheyStore) {
  const struct {
    int code;
    QEL_OptionValue value;
    const char* line;
  } cases[] = {{1, 3, "Setting loglevel to 3\n"},
               {2, 100, "Setting cache size to 0\n"},
               {3, 40, "Setting number of categories to 40\n"},
               {5, 300, "Setting assign threshold to 44\n"},
               {6, -1, "Setting suspicious threshold to 255\n"},
               {7, 256, "Setting asap categorization to 0\n"},
               {8, -2, "Setting research level to -2\n"},
               {9, 5, "Setting internal retriever to 1\n"},
               {9, 5, "Internal retriever already set to 1\n"},
               {9, -3, "Setting internal retriever to 0\n"},
               {10, 0, "Setting proxy to (null)\n"},
               {12, 9, "Setting max redirects to 9\n"},
               {14, 77, "Setting global strategy type to 77\n"},
               {18, 256, ""}};
  for (const auto& [code, value, line] : cases) {
    EXPECT_EQ(set(code, value), QEL_OK) << code;
    EXPECT_EQ(log.text(), line);
  }
  EXPECT_TRUE(options.m_clean_headers);
  EXPECT_EQ(currentLogLevel, 3);

  EXPECT_EQ(set(0, 1), QEL_BAD_ARGUMENT);
  EXPECT_EQ(set(19, 1), QEL_UNSUPPORTED);
  EXPECT_EQ(log.text(), "Unsupported engine option with code 19\n");
}

TEST_F(Options, TheBitmapIsReplacedFromItsStart) {
  const auto active = [&] {
    std::vector<int> categories;
    for (int category = 0; category < 256; ++category) {
      if (options.isCategoryActive(category)) categories.push_back(category);
    }
    return categories;
  };
  EXPECT_THAT(active(), testing::SizeIs(32));

  setPointer(QEL_OPT_ACTIVE_CATEGORIES, "\x05\x00\x80", 3);
  EXPECT_THAT(active(), testing::ElementsAre(1, 3, 24, 25, 26, 27, 28, 29, 30, 31, 32));
  setPointer(QEL_OPT_ACTIVE_CATEGORIES, std::string(40, '\xFF').data(), 40);
  EXPECT_THAT(active(), testing::SizeIs(255));
  setPointer(QEL_OPT_ACTIVE_CATEGORIES, nullptr, 4);
  EXPECT_THAT(active(), testing::IsEmpty());
}

TEST_F(Options, SecretsStayOutOfTheLog) {
  const std::pair<const char*, const char*> cases[] = {
      {"proxy.example:3128", "proxy.example:3128"},
      {"http://ann:secret@proxy.example:3128", "http://***@proxy.example:3128"},
      {"ann:se@cr://et@proxy.example", "***@proxy.example"}};
  for (const auto& [proxy, shown] : cases) {
    setPointer(QEL_OPT_PROXY, proxy);
    EXPECT_EQ(options.m_proxy, proxy);
    EXPECT_EQ(log.text(), "Setting proxy to " + std::string(shown) + "\n");
  }
  setPointer(QEL_OPT_COOKIE, "id=secret");
  EXPECT_EQ(options.m_cookie, "id=secret");
  EXPECT_EQ(log.text(), "");
}

TEST_F(Options, ASessionChangesOnlyItsOwn) {
  for (const int code : {1, 2, 3, 4, 9, 10, 11, 12, 13}) {
    EXPECT_EQ(setSessionOption(options, logger, code, 1), QEL_NOT_APPLICABLE) << code;
  }
  EXPECT_EQ(log.count("cannot be changed for a session\n"), 9u);
  EXPECT_EQ(options.m_log_level, QEL_LOG_TRACE);

  for (const int code : {5, 6, 7, 8, 14, 15, 16, 17, 18}) {
    EXPECT_EQ(setSessionOption(options, logger, code, 0), QEL_OK) << code;
  }
  EXPECT_TRUE(log.has(6, "Setting session strategy type to 0\n"));
  EXPECT_EQ(setSessionOption(options, logger, 0, 0), QEL_BAD_ARGUMENT);
  EXPECT_EQ(setSessionOption(options, logger, 19, 0), QEL_UNSUPPORTED);
  EXPECT_TRUE(log.has(6, "Unsupported session option with code 19\n"));
}

}  // namespace
}  // namespace qel
