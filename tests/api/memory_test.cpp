/*
 * Makes allocations fail one after another, or measures memory over many pages, to check what the
 * library reports, leaves behind and sends to the host. failEachAllocation repeats a run under a
 * FailingHeap that allows more allocations each round, and compares its Outcome with that of an
 * undisturbed run. Some runs feed pages to a session over databases loaded beforehand; others load
 * the databases within the run, through storages or the loader. The callbacks keep their records
 * in fixed storage, because they may be called while the heap fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <optional>

#include "api/watched_heap.h"
#include "support/charsets.h"
#include "support/host.h"
#include "support/http_messages.h"
#include "support/sample_scripts.h"
#include "support/sqze_writer.h"
#include "support/temp_dir.h"

namespace qel::test {
namespace {

#ifdef __SANITIZE_ADDRESS__
// Under the address sanitizer, failures are tried in growing steps and the test of flat memory is
// skipped.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr char kUrl[] = "http://listed.example/a/b?c";

// What a run came to, kept without allocating.
struct Outcome {
  bool failed = false;  // some call answered an error
  uint64_t digest = 0;  // of all that the host was told

  // The failure is sticky: once a call has failed, this answers false even for later calls that
  // succeed. Callers use that to skip the steps that depend on earlier ones.
  bool check(QEL_ERROR result) {
    failed |= result != QEL_OK && result != QEL_NEED_MORE && result != QEL_SKIP;
    return !failed;
  }
  void add(const void* data, size_t length) {
    for (const char byte : std::string_view(static_cast<const char*>(data), length)) {
      // Unsigned overflow wraps, so this is a hash modulo 2 to the 64th. It depends on the order
      // of the bytes but not on how they are cut: "ab" gives 97 * 131 + 98 = 12805 in one piece or
      // two.
      digest = digest * 131 + static_cast<unsigned char>(byte);
    }
  }

  static void onData(void* context, const void* data, size_t length) {
    static_cast<Outcome*>(context)->add(data, length);
  }
  // Reads the value that belongs to the event and then replaces it, so that the library's copy of
  // a host's text can fail too. The length 32 covers the text without its terminating null.
  static int onResult(void* context, int event, PropertyList* properties) {
    auto& self = *static_cast<Outcome*>(context);
    const int type = event == QEL_EVENT_CATEGORY ? QEL_PT_CATEGORY : QEL_PT_SN_MESSAGE_SUBJECT;
    const void* value = nullptr;
    size_t length = 0;
    if (self.check(QEL_GetPropertyValueEx(properties, type, &value, &length))) {
      self.add(value, length);
    }
    self.check(QEL_SetPropertyValueEx(properties, type, "a text that the host has changed", 32));
    return QEL_ANSWER_CONTINUE;
  }
};

// Fails each allocation of a run in turn, once or for good. The run must then answer an error or
// come to what it does undisturbed, and leave nothing behind.
template <class Run>
void failEachAllocation(Run run) {
  const Outcome clean = run();  // also sets up what the process keeps for good
  ASSERT_FALSE(clean.failed);
  ASSERT_NE(clean.digest, 0u);

  // With the sanitizer the step grows with the count: it is 1 below 200, 2 from 200 and 6 at 1000.
  // Without it, each allocation is tried.
  for (size_t successes = 0;; successes += kSanitized ? 1 + successes / 200 : 1) {
    for (const bool lasting : {false, true}) {
      Outcome outcome;
      bool disturbed = false;
      const auto leavesBlocks = [&] {
        const size_t before = liveBlocks();
        const FailingHeap heap(successes, lasting);
        outcome = run();
        // Has to be read before the heap object is destroyed at the end of this lambda.
        disturbed = heap.hasFailed();
        return liveBlocks() > before;
      };
      // A failure may make ICU fill a cache, but only a leak comes again.
      const bool leaks = leavesBlocks() && leavesBlocks();
      // The run got by with the allocations allowed, so a higher count would change nothing.
      if (!disturbed) return;
      ASSERT_FALSE(leaks) << "leak at allocation " << successes << ", lasting " << lasting;
      ASSERT_TRUE(outcome.failed || outcome.digest == clean.digest)
          << "unreported failure at allocation " << successes << ", lasting " << lasting;
    }
  }
}

// Requests, a plain HTTP/1.0 response or a gzipped and chunked HTTP/1.1 response are picked to
// suit the strategy. The text is encoded in windows-1251, so reading it also exercises charset
// conversion.
std::vector<std::string> pagesFor(QEL_StrategyType strategy) {
  const std::string text = encode(
      "<html><head><title>Jackpot</title></head><a href=/x>ДЖЕКПОТ jackpot</a><b>Привет</b> secret",
      "windows-1251");
  const std::string type = "Content-Type: text/html; charset=windows-1251\r\n";
  const std::string coded = "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string post =
      "POST /a HTTP/1.1\r\nHost: listed.example\r\n" + type + coded + chunked(gzip(text), 50);
  switch (strategy) {
    case QEL_STRATEGY_LEGACY: return {post, "Content-Type: text/html\r\n\r\n" + text};
    case QEL_STRATEGY_AB:
    case QEL_STRATEGY_WM: return {post};
    case QEL_STRATEGY_SN: return {"HTTP/1.0 200 OK\r\n" + type + "\r\n" + text};
    default: return {"HTTP/1.1 200 OK\r\n" + type + coded + chunked(gzip(text), 50)};
  }
}

// May return null or a session that was not started; the error is then in the outcome. The outcome
// is also the callbacks' context, so it must outlive the session.
qel_session* startSession(qel_engine* engine, qel_db** databases, size_t count, Outcome& outcome) {
  qel_session* session = nullptr;
  if (outcome.check(QEL_CreateSession(engine, databases, static_cast<int>(count), &session))) {
    outcome.check(QEL_StartSession(session, Outcome::onResult, Outcome::onData, &outcome));
  }
  return session;
}

// Goes on after an error, as a careless host would.
void feed(qel_session* session, std::string_view page, Outcome& outcome) {
  // The halves make the page cross a call boundary, and the last call brings no data but ends the
  // page.
  const size_t half = page.size() / 2;
  outcome.check(QEL_AnalyseByUrlOnly(session, kUrl));
  outcome.check(QEL_AnalyseAndTransformFirst(session, nullptr, page.data(), half));
  outcome.check(QEL_AnalyseAndTransformNext(session, page.data() + half, page.size() - half));
  outcome.check(QEL_AnalyseAndTransformLast(session, nullptr, 0));
}

class EachStrategy : public testing::TestWithParam<QEL_StrategyType> {
 protected:
  // Engine and pages are initialised before this body runs, so the databases are loaded outside
  // the runs and their memory is not taken for a leak.
  EachStrategy() {
    loadSampleBases(engine, GetParam());
    QEL_SetEngineOptionStrategy(engine.get(), QEL_OPT_STRATEGY, GetParam());
  }
  qel_session* start(Outcome& outcome) {
    return startSession(engine.get(), engine.databases().data(), engine.databases().size(),
                        outcome);
  }

  Engine engine{silentLog};
  const std::vector<std::string> pages = pagesFor(GetParam());
};

TEST_P(EachStrategy, AnyAllocationOfAPageMayFail) {
  failEachAllocation([&] {
    Outcome outcome;
    // The session is made and stopped within the run, so its own setup and teardown meet the
    // failures as well.
    qel_session* session = start(outcome);
    for (const std::string& page : pages) feed(session, page, outcome);
    QEL_StopSession(session);
    return outcome;
  });
}

TEST_P(EachStrategy, ManyPagesLeaveMemoryFlat) {
  if (kSanitized) GTEST_SKIP() << "needs the sizes of the C library's blocks";
  Outcome outcome;
  qel_session* session = start(outcome);
  // Scripts' garbage comes and goes, so peaks are compared.
  const auto peakOver = [&](size_t count) {
    size_t peak = 0;
    for (size_t i = 0; i < count; ++i) {
      feed(session, pages[i % pages.size()], outcome);
      peak = std::max(peak, liveBytes());
    }
    return peak;
  };
  // The first 5,000 pages set the level, and 95,000 more in the same session may exceed it by less
  // than 65,536 bytes. Even one byte lost per page would add 95,000.
  const size_t early = peakOver(5'000);
  EXPECT_LT(peakOver(95'000), early + 64 * 1024);
  EXPECT_FALSE(outcome.failed);
  QEL_StopSession(session);
}

INSTANTIATE_TEST_SUITE_P(Memory, EachStrategy,
                         testing::Values(QEL_STRATEGY_LEGACY, QEL_STRATEGY_SN, QEL_STRATEGY_CAT,
                                         QEL_STRATEGY_AB, QEL_STRATEGY_SEA, QEL_STRATEGY_WM));

bool framingFailed;  // since the last run

// Compares the format string itself and formats nothing, so it works without memory. A log
// callback gets no context pointer, which is why the flag is a global.
int noteFramingFailure(int, const char* format, ...) {
  framingFailed |= std::strcmp(format, "Failed to process chunk\n") == 0 ||
                   std::strcmp(format, "Failed to process last chunk\n") == 0;
  return 0;
}

// Neither framing changes this message but for the header block, which the header cleaner drops.
// When the framing fails, the host gets each chunk as it came, and the call says so.
TEST(Memory, AChunkThatCannotBeFramedGoesOnAsItCame) {
  Engine engine(noteFramingFailure);
  loadSampleBases(engine, QEL_STRATEGY_SEA);
  QEL_SetEngineOptionStrategy(engine.get(), QEL_OPT_STRATEGY, QEL_STRATEGY_SEA);
  const std::string message =
      "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
      "<p>a secret, and then another secret";
  const Pieces pieces = fixedPieces(message, 16);

  struct Run {
    Outcome outcome;
    bool refused = false;  // some call answered QEL_FAILED
    bool disturbed = false;
  };
  // Without a number of successes no allocation is made to fail, which gives the undisturbed run.
  const auto run = [&](QEL_Option framing, QEL_OptionValue on, std::optional<size_t> successes) {
    Run result;
    qel_session* session = startSession(engine.get(), engine.databases().data(),
                                        engine.databases().size(), result.outcome);
    QEL_SetSessionOption(session, QEL_OPT_SKIP_INPUT_FILTER, 1);
    QEL_SetSessionOption(session, QEL_OPT_POST_FILTER, 0);
    // Comes last because framing may be the post filter itself, which the line above has just
    // turned off.
    QEL_SetSessionOption(session, framing, on);
    framingFailed = false;
    {
      // The heap fails just within this block: the session is created before it and stopped after
      // it, so neither step is disturbed.
      std::optional<FailingHeap> heap;
      if (successes) heap.emplace(*successes, /*lasting=*/false);
      const auto note = [&](QEL_ERROR code) {
        result.refused |= code == QEL_FAILED;
        result.outcome.check(code);
      };
      note(QEL_AnalyseByUrlOnly(session, kUrl));
      for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        note(i == 0 ? QEL_AnalyseAndTransformFirst(session, nullptr, piece.data(), piece.size())
                    : QEL_AnalyseAndTransformNext(session, piece.data(), piece.size()));
      }
      note(QEL_AnalyseAndTransformLast(session, nullptr, 0));
      result.disturbed = heap && heap->hasFailed();
    }
    QEL_StopSession(session);
    return result;
  };

  for (const QEL_Option framing : {QEL_OPT_POST_FILTER, QEL_OPT_CLEAN_HEADERS}) {
    const Run unframed = run(framing, 0, std::nullopt);
    ASSERT_FALSE(unframed.outcome.failed);
    size_t failures = 0;
    for (size_t successes = 0;; ++successes) {
      const Run framed = run(framing, 1, successes);
      if (!framed.disturbed) break;
      // The allocation failed somewhere other than in the framing, so this run says nothing about
      // the fallback.
      if (!framingFailed) continue;
      ++failures;
      EXPECT_TRUE(framed.refused) << framing << " at allocation " << successes;
      EXPECT_EQ(framed.outcome.digest, unframed.outcome.digest)
          << framing << " at allocation " << successes;
    }
    // Guards against a loop that passes without having seen the framing fail at all.
    EXPECT_GT(failures, 0u) << framing;
  }
}

// Runs `load` in a new engine and, if it gives databases, shows what they hold with a session.
template <class Load>
Outcome loadAndUse(Load load) {
  // Static, so it is built in the first, undisturbed run and does not allocate under the failing
  // heap later.
  static const std::string page = pagesFor(QEL_STRATEGY_CAT)[0];
  Outcome outcome;
  qel_engine* engine = nullptr;
  if (!outcome.check(QEL_CreateEngine(nullptr, nullptr, silentLog, &engine))) return outcome;
  QEL_SetEngineOptionStrategy(engine, QEL_OPT_STRATEGY, QEL_STRATEGY_CAT);
  // The callback passed to load must be called while the databases still exist. It does nothing
  // after an error, and it stops its session before it returns, so load may release them
  // afterwards.
  load(engine, outcome, [&](qel_db** databases, size_t count) {
    if (outcome.failed) return;
    qel_session* session = startSession(engine, databases, count, outcome);
    feed(session, page, outcome);
    QEL_StopSession(session);
  });
  QEL_StopEngine(engine);
  return outcome;
}

class Loading : public testing::Test {
 protected:
  // The files are written once, outside the runs, so no failure can hit their preparation.
  Loading() {
    dir.write("wf0001.dat", squeeze(sampleUrlBase()));
    dir.write("cat0001.dat", squeeze(sampleScriptBase(QEL_STRATEGY_CAT)));
  }

  const TempDir dir;
};

TEST_F(Loading, AnyAllocationOfADirectoryLoadMayFail) {
  failEachAllocation([&] {
    return loadAndUse([&](qel_engine* engine, Outcome& outcome, auto use) {
      const QEL_StorageType types[] = {QEL_STORAGE_URLS, QEL_STORAGE_CAT_SCRIPTS,
                                       QEL_STORAGE_STOP_WORDS};
      // Starts out null, so that an entry whose storage was not created is still defined when the
      // loop below hands it to QEL_LeaveStorage.
      qel_db* databases[std::size(types)] = {};
      for (size_t i = 0; i < std::size(types); ++i) {
        // A base is loaded only if no call has failed so far. After an error the remaining
        // storages are still created, but not filled.
        outcome.check(QEL_InitStorage(engine, types[i], &databases[i])) &&
            outcome.check(QEL_LoadBase(databases[i], dir.path().c_str()));
      }
      use(databases, std::size(databases));
      for (qel_db* database : databases) QEL_LeaveStorage(database);
    });
  });
}

TEST_F(Loading, AnyAllocationOfTheLoaderMayFail) {
  dir.write("scripts.set", "cat0001.dat\n");
  // One database lists its file directly, the other names a set file that lists it, so both ways
  // of finding files meet the failures.
  const std::string config = dir.write("databases.lua", R"(
    databases = {{type = 'wf', files = {'wf0001.dat'}}, {type = 'cat', set_file = 'scripts.set'}})");
  failEachAllocation([&] {
    return loadAndUse([&](qel_engine* engine, Outcome& outcome, auto use) {
      void* loader = nullptr;
      if (!outcome.check(QEL_DbLoaderInit(engine, config.c_str(), &loader))) return;
      outcome.check(QEL_DbLoaderLoad(loader, QEL_STORAGE_URLS));
      outcome.check(QEL_DbLoaderLoad(loader, QEL_STORAGE_CAT_SCRIPTS));
      // The databases are borrowed from the loader, so they have to be used before it is released.
      use(QEL_DbLoaderBases(loader), QEL_DbLoaderCount(loader));
      QEL_DbLoaderRelease(loader);
    });
  });
}

// A fixed buffer lets the log line be kept while no allocation succeeds; longer lines are cut to
// 255 characters.
char lastLine[256];

int keepLastLine(int, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(lastLine, sizeof lastLine, format, args);
  va_end(args);
  return 0;
}

TEST(Memory, AnOptionThatCannotBeCopiedKeepsItsSecret) {
  const Engine engine(keepLastLine);
  const std::pair<int, const char*> cases[] = {
      {QEL_OPT_COOKIE, "Failed to set cookie to ***\n"},
      {QEL_OPT_PROXY, "Failed to set proxy to ***@proxy.example\n"}};
  for (const auto& [option, line] : cases) {
    QEL_ERROR result;
    {
      // Fails from the first allocation on and for good, but only up to the end of this block, so
      // the checks below can allocate again.
      const FailingHeap heap(0, true);
      result = QEL_SetEngineOptionString(engine.get(), option, "ann:secret@proxy.example", 1);
    }
    EXPECT_EQ(result, QEL_NO_MEMORY);
    EXPECT_STREQ(lastLine, line);
  }
}

}  // namespace
}  // namespace qel::test
