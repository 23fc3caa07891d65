#include <gmock/gmock.h>

#include "support/host.h"
#include "support/sample_scripts.h"

namespace qel::test {
namespace {

using testing::ElementsAre;

constexpr char kUrl[] = "http://site.example/";

TEST(Session, BadArgumentsAreRefused) {
  Engine engine;
  qel_session* session = nullptr;
  qel_db* withNull[] = {nullptr};
  EXPECT_EQ(QEL_CreateSession(nullptr, nullptr, 0, &session), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_CreateSession(engine.get(), nullptr, 0, nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_CreateSession(engine.get(), nullptr, 1, &session), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_CreateSession(engine.get(), withNull, -1, &session), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_CreateSession(engine.get(), withNull, 1, &session), QEL_BAD_ARGUMENT);
  EXPECT_EQ(session, nullptr);

  EXPECT_EQ(QEL_StartSession(nullptr, nullptr, nullptr, nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_StopSession(nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_AnalyseAndTransform(nullptr, kUrl, "x", 1), QEL_BAD_ARGUMENT);

  const Session started(engine);
  EXPECT_EQ(QEL_AnalyseByUrlOnly(started.get(), nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_AnalyseComplete(started.get(), nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_AnalyseByContentFirst(started.get(), nullptr, nullptr, 5), QEL_BAD_ARGUMENT);
}

TEST(Session, CallsOutOfOrderAreRefused) {
  Engine engine;
  // A handle without a storage is passed over.
  EXPECT_EQ(QEL_InitStorage(engine.get(), 2, &engine.databases().emplace_back()), QEL_UNSUPPORTED);
  qel_session* session = nullptr;
  ASSERT_EQ(QEL_CreateSession(engine.get(), engine.databases().data(), 1, &session), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByUrlOnly(session, kUrl), QEL_NOT_APPLICABLE);
  EXPECT_EQ(QEL_AnalyseAndTransformLast(session, "x", 1), QEL_NOT_APPLICABLE);

  ASSERT_EQ(QEL_StartSession(session, nullptr, nullptr, nullptr), QEL_OK);
  EXPECT_EQ(QEL_StartSession(session, nullptr, nullptr, nullptr), QEL_NOT_APPLICABLE);
  EXPECT_EQ(QEL_AnalyseByContentNext(session, "x", 1), QEL_NOT_APPLICABLE);
  EXPECT_EQ(QEL_AnalyseByContentNext(session, nullptr, 0), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByContentLast(session, nullptr, 0), QEL_NOT_APPLICABLE);

  // The legacy strategy answers the URL with QEL_OK, which ends the page.
  EXPECT_EQ(QEL_AnalyseByContentFirst(session, kUrl, "x", 1), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByContentNext(session, "x", 1), QEL_NOT_APPLICABLE);

  EXPECT_EQ(QEL_AnalyseByContentFirst(session, nullptr, nullptr, 0), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByContentNext(session, "x", 1), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByContentLast(session, "x", 1), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByContentLast(session, "x", 1), QEL_NOT_APPLICABLE);

  EXPECT_EQ(QEL_AnalyseByContentFirst(session, nullptr, "left open", 9), QEL_OK);
  EXPECT_EQ(QEL_StopSession(session), QEL_OK);
}

TEST(Session, TheFiltersFailuresReachTheHost) {
  LogRecorder log;
  Engine engine;
  Session session(engine);
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Encoding: ";
  // A page whose first chunk the filter refused has not begun.
  EXPECT_THAT(session.analyse(nullptr, {head + "compress\r\n\r\nx", "y"}),
              ElementsAre(QEL_UNSUPPORTED, QEL_NOT_APPLICABLE, QEL_NOT_APPLICABLE));
  EXPECT_TRUE(log.has(6, "Failed to filter first data block with code 2\n"));
  EXPECT_THAT(session.analyse(nullptr, {head + "gzip\r\n\r\n", "this is not gzip"}),
              ElementsAre(QEL_OK, QEL_DECODE_FAILED, QEL_OK));
  EXPECT_TRUE(log.has(6, "Failed to filter next data block with code -1\n"));
}

TEST(Session, ALastChunkThatTheStrategyRefusedLeavesThePageOpen) {
  Engine engine;
  loadSampleBases(engine, QEL_STRATEGY_SEA);
  Session session(engine, QEL_STRATEGY_SEA);
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
  const std::string body = "\xF7\x64\x4C a secret";  // the mark of a set that no one converts
  EXPECT_EQ(QEL_AnalyseByContentFirst(session.get(), nullptr, head.data(), head.size()), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByContentLast(session.get(), body.data(), body.size()), QEL_FAILED);
  EXPECT_EQ(QEL_AnalyseByContentLast(session.get(), nullptr, 0), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByContentLast(session.get(), nullptr, 0), QEL_NOT_APPLICABLE);
}

TEST(Session, AnyOfTheThreeCallsMayBringTheData) {
  Engine engine;
  loadSampleBases(engine, QEL_STRATEGY_SEA);
  Session session(engine, QEL_STRATEGY_SEA);
  const auto response = [](const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const std::string message = response("a secret");
  for (const int skipFilter : {0, 1}) {
    session.set(QEL_OPT_SKIP_INPUT_FILTER, skipFilter);
    for (const auto& [next, last] :
         {std::pair<size_t, size_t>(0, 0), {0, 50}, {20, 50}, {20, 20}}) {
      session.clear();
      const char* data = message.data();
      EXPECT_EQ(QEL_AnalyseAndTransformFirst(session.get(), kUrl, data, next), QEL_OK);
      EXPECT_EQ(QEL_AnalyseAndTransformNext(session.get(), data + next, last - next), QEL_OK);
      EXPECT_EQ(QEL_AnalyseAndTransformLast(session.get(), data + last, message.size() - last),
                QEL_OK);
      EXPECT_EQ(session.output, response("a hidden!")) << skipFilter << " " << next << " " << last;
    }
    session.clear();
    EXPECT_EQ(QEL_AnalyseAndTransform(session.get(), kUrl, message.data(), message.size()), QEL_OK);
    EXPECT_EQ(session.output, response("a hidden!"));
  }
}

TEST(Session, HasItsOwnCopyOfTheOptions) {
  Engine engine;
  loadSampleBases(engine, QEL_STRATEGY_LEGACY);
  Session session(engine);
  QEL_SetEngineOptionInt(engine.get(), QEL_OPT_ASSIGN_THRESHOLD, 101);
  QEL_AnalyseComplete(session.get(), "http://listed.example/");
  EXPECT_EQ(QEL_SetSessionOptionInt(session.get(), QEL_OPT_ASSIGN_THRESHOLD, 101), QEL_OK);
  QEL_AnalyseComplete(session.get(), "http://listed.example/");
  EXPECT_THAT(session.categories, ElementsAre(Category{3, 100, QEL_REASON_BASES}));
}

}  // namespace
}  // namespace qel::test
