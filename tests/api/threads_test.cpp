#include <gtest/gtest.h>

#include <future>

#include "support/charsets.h"
#include "support/host.h"
#include "support/http_messages.h"
#include "support/sample_scripts.h"

namespace qel::test {
namespace {

// An engine's whole life under every strategy, and all that came of it.
std::string liveOnce() {
  const std::string text = encode("<title>jackpot</title><b>Привет</b>, a secret", "koi8-r");
  const std::string pages[] = {
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=koi8-r\r\nContent-Encoding: "
      "gzip\r\n\r\n" +
          gzip(text),
      "Content-Type: text/html\r\n\r\n" + text, "GET / HTTP/1.1\r\nHost: a.bets.example\r\n\r\n"};
  std::string outcome;
  for (const auto strategy : {QEL_STRATEGY_LEGACY, QEL_STRATEGY_SN, QEL_STRATEGY_CAT,
                              QEL_STRATEGY_AB, QEL_STRATEGY_SEA, QEL_STRATEGY_WM}) {
    Engine engine(silentLog);
    QEL_SetEngineOptionLogLevel(engine.get(), QEL_OPT_LOG_LEVEL, strategy);
    loadSampleBases(engine, strategy);
    Session session(engine, strategy);
    session.onItem = [&](PropertyList* item) {
      outcome += property(item, QEL_PT_SN_MESSAGE_SUBJECT);
    };
    for (const std::string& page : pages) {
      QEL_AnalyseByUrlOnly(session.get(), "http://user@listed.example:80/a?b");
      QEL_AnalyseByUrlOnly(session.get(), "http://10.0.0.1/");
      session.transform(nullptr, fixedPieces(page, 20));
    }
    outcome += testing::PrintToString(session.categories) + session.output;
  }
  return outcome;
}

// The threads go first, so that they meet in whatever is set up on first use.
TEST(Threads, SeparateEnginesDoNotDisturbEachOther) {
  std::vector<std::future<std::string>> lives;
  for (int i = 0; i < 8; ++i) lives.push_back(std::async(std::launch::async, liveOnce));
  for (const auto& life : lives) life.wait();

  const std::string alone = liveOnce();
  EXPECT_NE(alone.find("hidden!"), alone.npos);
  for (auto& life : lives) EXPECT_EQ(life.get(), alone);
}

}  // namespace
}  // namespace qel::test
