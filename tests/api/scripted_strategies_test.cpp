#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

#include "api/read_back.h"
#include "support/charsets.h"
#include "support/host.h"
#include "support/http_messages.h"
#include "support/sample_scripts.h"
#include "support/script_base_writer.h"
#include "support/temp_dir.h"

namespace qel::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kUrl[] = "http://site.example/";
constexpr char kListedUrl[] = "http://listed.example/";
constexpr char kConsumeAll[] = " return {offset = #data, is_work_done = false}";
constexpr char kOneItem[] =
    "q.set_data(items, 1, 4, 1, 'x') return {offset = 0, is_work_done = true}";

std::string headOf(const std::string& contentType) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "; charset=utf-8\r\n\r\n";
}
const std::string kHead = headOf("text/html");

class Scripted : public testing::Test {
 protected:
  LogRecorder log;
  Engine engine;
};

TEST_F(Scripted, StrategiesSayWhichDatabasesTheyNeed) {
  const auto start = [&](QEL_StrategyType strategy) {
    qel_session* session = nullptr;
    auto& databases = engine.databases();
    QEL_CreateSession(engine.get(), databases.data(), static_cast<int>(databases.size()), &session);
    QEL_SetSessionOption(session, QEL_OPT_STRATEGY, strategy);
    const QEL_ERROR result = QEL_StartSession(session, nullptr, nullptr, nullptr);
    QEL_AnalyseAndTransform(session, kUrl, kHead.data(), kHead.size());
    QEL_StopSession(session);
    return result;
  };
  EXPECT_EQ(start(QEL_STRATEGY_SN), QEL_MISSING);
  EXPECT_EQ(start(QEL_STRATEGY_CAT), QEL_MISSING);
  for (auto strategy : {QEL_STRATEGY_SEA, QEL_STRATEGY_WM, QEL_STRATEGY_AB}) {
    EXPECT_EQ(start(strategy), QEL_OK) << strategy;
  }
  engine.load(QEL_STORAGE_CAT_SCRIPTS, sampleScriptBase(QEL_STRATEGY_CAT));
  EXPECT_EQ(start(QEL_STRATEGY_CAT), QEL_MISSING);
  engine.load(QEL_STORAGE_URLS, sampleUrlBase());
  EXPECT_EQ(start(QEL_STRATEGY_CAT), QEL_OK);
}

TEST_F(Scripted, EachStrategyHasItsOwnContentTypes) {
  const QEL_StrategyType strategies[] = {QEL_STRATEGY_SN, QEL_STRATEGY_SEA, QEL_STRATEGY_WM,
                                         QEL_STRATEGY_CAT};
  for (const auto strategy : strategies) loadChunkScript(engine, strategy, kConsumeAll);
  const std::pair<const char*, std::string_view> cases[] = {{"text/html", "yyyy"},
                                                            {"text/ecmascript", "yyy-"},
                                                            {"text/json", "y---"},
                                                            {"application/json", "yyyy"},
                                                            {"application/smil+xml", "y-y-"},
                                                            {"application/smil", "----"},
                                                            {"multipart/form-data", "--y-"},
                                                            {"image/png", "----"},
                                                            {"html", "----"}};
  for (const auto& [type, accepted] : cases) {
    for (size_t i = 0; i < accepted.size(); ++i) {
      Session session(engine, strategies[i]);
      EXPECT_EQ(session.transform(kUrl, {headOf(type) + "body"})[0],
                accepted[i] == 'y' ? QEL_OK : QEL_SKIP)
          << type << ", strategy " << strategies[i];
      EXPECT_EQ(readBack(session.output).body, "body");
    }
  }
}

TEST_F(Scripted, ADetectorChainWaitsForDataAndNamesTheEvent) {
  const std::pair<QEL_StrategyType, std::vector<int>> cases[] = {{QEL_STRATEGY_SN, {2, 3, 4, -1}},
                                                                 {QEL_STRATEGY_WM, {7, 8, 9, -1}}};
  for (const auto& [strategy, events] : cases) {
    std::vector<std::string> scripts = {
        mainScript("return url:find('site') and 'text/x-site' or ''"),
        detectorScript("text/x-site", R"(assert(kind == 'http/x-response-get-1-1' and #url > 0)
                                         return data:match('%[(.*)%]') or '')")};
    for (const char* type : {"a-list", "a-view", "a-post", "other"}) {
      scripts.push_back(chunkScript(strategy, type, kOneItem));
    }
    loadScripts(engine, strategy, scripts);
    Session session(engine, strategy);
    for (const char* type : {"a-list", "a-view", "a-post", "other"}) {
      const std::string page = kHead + "some text [" + type + "] and more";
      EXPECT_THAT(session.analyse(kUrl, fixedPieces(page, 3)), Each(QEL_OK));
    }
    EXPECT_EQ(session.itemEvents, events);
  }
}

TEST_F(Scripted, ABrokenChainAnswersItsCodeAndLine) {
  const struct {
    const char* main;
    QEL_ERROR code;
    const char* line;
  } cases[] = {
      {"error('oops')", QEL_FAILED, "could not call analyser script [text/x-sn-main]"},
      {"return {}", QEL_FAILED, "extendable detector : bad script result type\n"},
      {"return 'absent'", QEL_OK, "extendable detector : failed to find script [absent]\n"},
      {"return 'lib'", QEL_FAILED, "extendable detector : script [lib] has wrong type [script]\n"},
      {"return 'text/x-sn-main'", QEL_FAILED, "size of collected chunks"}};
  for (const auto& [main, code, line] : cases) {
    Engine own;
    loadScripts(own, QEL_STRATEGY_SEA, {mainScript(main), registeredScript("lib")});
    log.clear();
    EXPECT_EQ(Session(own, QEL_STRATEGY_SEA).analyse(nullptr, {kHead + "x"})[0], code) << main;
    EXPECT_GE(log.count(line), 1u) << main;
  }
}

TEST_F(Scripted, ASilentMainScriptIsGivenUpOnAtTheStrategysLimit) {
  for (const auto& [strategy, limit] :
       {std::pair(QEL_STRATEGY_WM, 8192u), std::pair(QEL_STRATEGY_SEA, 20480u)}) {
    loadScripts(engine, strategy, {mainScript("return ''")});
    Session session(engine, strategy);
    const std::string almost = kHead + std::string(limit - kHead.size() - 1, 'x');
    EXPECT_THAT(session.analyse(nullptr, {almost, "y", "z"}),
                ElementsAre(QEL_OK, QEL_OK, QEL_SKIP, QEL_OK));
  }
}

// A chain that keeps waiting costs a run over all that was collected with each chunk, so past the
// same limit it ends as a silent main script does: the page goes on undecided, unchanged.
TEST_F(Scripted, AWaitingChainIsGivenUpOnAtTheSameLimit) {
  constexpr size_t kSeaLimit = 20480;
  const TempDir dir;
  const std::string runs = dir.write("runs", "");
  // Each script that runs writes down how many bytes it was given.
  const std::string logRun =
      "local runs = io.open([[" + runs + "]], 'a') runs:write(#data, '\\n') runs:close() ";
  const auto sizesRunOver = [&] {
    std::vector<size_t> sizes;
    std::ifstream in(runs);
    for (size_t size; in >> size;) sizes.push_back(size);
    dir.write("runs", "");
    return sizes;
  };
  const struct {
    const char* name;
    std::vector<std::string> scripts;
    int runsInAWalk;
  } chains[] = {{"a script that answers nothing",
                 {mainScript(logRun + "return 'text/x-wait'"),
                  detectorScript("text/x-wait", logRun + "return ''")},
                 2},
                {"a script that fails",
                 {mainScript(logRun + "return 'text/x-wait'"),
                  detectorScript("text/x-wait", logRun + "error('not yet')")},
                 2},
                {"a script that is missing", {mainScript(logRun + "return 'text/x-absent'")}, 1}};
  Engine silent(silentLog);
  loadScripts(silent, QEL_STRATEGY_SEA, {mainScript("return ''")});

  std::string body;
  while (body.size() < 4 * kSeaLimit) body += "ёж, a page that no script decides on. ";
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n";
  const std::string message =
      head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  std::vector<Split> splits = {{"whole", {message}}, {"1000 bytes", fixedPieces(message, 1000)}};
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    splits.push_back({"seed " + std::to_string(seed), randomPieces(message, seed)});
  }
  for (const auto& [chain, scripts, runsInAWalk] : chains) {
    Engine waiting(silentLog);
    loadScripts(waiting, QEL_STRATEGY_SEA, scripts);
    for (const auto& [split, pieces] : splits) {
      SCOPED_TRACE(std::string(chain) + ", " + split);
      Session session(waiting, QEL_STRATEGY_SEA), undecided(silent, QEL_STRATEGY_SEA);
      EXPECT_EQ(session.transform(nullptr, pieces), undecided.transform(nullptr, pieces));
      EXPECT_TRUE(session.output == undecided.output);
      const ReadBack read = readBack(session.output);
      EXPECT_EQ(read.error, "");
      EXPECT_TRUE(read.body == body);
      // Only the walk that reached the limit saw that much.
      const std::vector<size_t> sizes = sizesRunOver();
      EXPECT_EQ(std::ranges::count_if(sizes, [&](size_t size) { return size >= kSeaLimit; }),
                runsInAWalk);
    }
  }
}

TEST_F(Scripted, TheHostReadsAndChangesItemsInItsOwnEncoding) {
  loadSampleBases(engine, QEL_STRATEGY_SN);
  Session session(engine, QEL_STRATEGY_SN);
  session.set(QEL_OPT_OUTPUT_ENCODING, reinterpret_cast<QEL_OptionValue>("koi8-r"));
  std::vector<std::string> subjects;
  session.onItem = [&](PropertyList* item) {
    subjects.push_back(decode(property(item, QEL_PT_SN_MESSAGE_SUBJECT), "koi8-r"));
    const std::string text = encode("скрыто", "koi8-r");
    if (subjects.back() != "два") return;
    QEL_SetPropertyValueStringEx(item, QEL_PT_SN_MESSAGE_SUBJECT, text.data(), text.size());
  };
  const std::string page = kHead + "<b>раз</b>, <b>два</b>, <b>три</b>.";
  for (const Split& split : splitsOf(page, 5)) {
    session.clear();
    subjects.clear();
    session.transform(kUrl, split.pieces);
    EXPECT_THAT(subjects, ElementsAre("раз", "два", "три")) << split.name;
    EXPECT_EQ(readBack(session.output).body, "<b>раз</b>, <b>скрыто</b>, <b>три</b>.");
  }
}

TEST_F(Scripted, EachKindOfItemEscapesWhatTheHostWrites) {
  loadChunkScript(engine, QEL_STRATEGY_WM, R"(
    for i, set in ipairs{q.set_data, q.set_url_data, q.set_json_data, q.set_djson_data} do
      set(items, i, 14, 1, 'x', #data - 5 + i)
    end
    return {offset = #data, is_work_done = true})");
  Session session(engine, QEL_STRATEGY_WM);
  session.onItem = [](PropertyList* item) {
    QEL_SetPropertyValueString(item, QEL_PT_SN_MESSAGE_BODY, 0, "[\"]", 3);
  };
  session.transform(kUrl, {kHead + "xxxx", " work is done"});
  EXPECT_EQ(readBack(session.output).body, R"(["]%5B%22%5D[\"][\\\"] work is done)");
  EXPECT_EQ(session.itemEvents.size(), 4u);
}

TEST_F(Scripted, AUrlThatTheScriptsDoNotWantLeavesThePageToTheHost) {
  loadSampleBases(engine, QEL_STRATEGY_SEA);
  Session session(engine, QEL_STRATEGY_SEA);
  const Pieces page = {kHead, "a secret"};
  EXPECT_THAT(session.transform("http://skip.example/", page), Each(QEL_SKIP));

  EXPECT_EQ(QEL_AnalyseByUrlOnly(session.get(), "http://skip.example/"), QEL_SKIP);
  EXPECT_THAT(session.transform(nullptr, page), Each(QEL_SKIP));
  EXPECT_EQ(session.output, "");

  EXPECT_EQ(QEL_AnalyseByUrlOnly(session.get(), kUrl), QEL_NEED_MORE);
  QEL_SetEngineOption(engine.get(), QEL_OPT_INTERNAL_RETRIEVER, 1, 0);
  EXPECT_EQ(QEL_AnalyseComplete(Session(engine, QEL_STRATEGY_SEA).get(), kUrl), QEL_BAD_MODE);
}

TEST_F(Scripted, CatReportsByReasonAndAsap) {
  loadChunkScript(engine, QEL_STRATEGY_CAT, std::string(R"(
    for _, reason in ipairs{1, 2, 4} do q.set_cats_data(cats, reason, 95, 1, reason) end
    q.set_cats_data(cats, 9, 94, 1, 2))") + kConsumeAll);
  const Category bases{1, 95, 1}, heuristic{2, 95, 2}, uncertain{4, 95, 4};
  Session session(engine, QEL_STRATEGY_CAT);

  session.analyse(kUrl, {kHead + "text"});
  EXPECT_THAT(session.categories,
              ElementsAre(bases, heuristic, uncertain, bases, uncertain, /*at the end:*/ bases));

  session.clear();
  session.set(QEL_OPT_ASAP_CATEGORIZATION, 0);
  session.set(QEL_OPT_ASSIGN_THRESHOLD, 94);
  session.analyse(kUrl, {kHead + "text", "more"});
  EXPECT_THAT(session.categories, ElementsAre(bases, heuristic, Category{9, 94, 2}));
}

TEST_F(Scripted, CatScriptsSeeTheUrlLevelAndPhaseWhereverThePageIsSplit) {
  loadChunkScript(engine, QEL_STRATEGY_CAT, std::string(R"(
    if url == 'http://site.example/' and asap and phase == 4 then
      q.set_cats_data(cats, level, 100, 1, 2)
    end)") + kConsumeAll);
  Session session(engine, QEL_STRATEGY_CAT);
  session.set(QEL_OPT_RESEARCH_LEVEL, QEL_RESEARCH_CONTENT_3);
  for (const std::string& page : {kHead + "text", "HTTP/1.0" + kHead.substr(8) + "text"}) {
    for (const Split& split : splitsOf(page, 3)) {
      session.clear();
      session.analyse(kUrl, split.pieces);
      EXPECT_THAT(session.categories, ElementsAre(Category{4, 100, 2})) << split.name;
    }
  }
}

TEST_F(Scripted, CatLooksAtContentOnlyWhenTheLevelAndTheHostAllow) {
  loadSampleBases(engine, QEL_STRATEGY_CAT);
  const Category listed{3, 100, QEL_REASON_BASES}, found{3, 100, QEL_REASON_HEURISTIC};
  const std::string page = kHead + "<p>JACKPOT secret</p>";
  Session session(engine, QEL_STRATEGY_CAT);

  EXPECT_THAT(session.transform(kListedUrl, {page}), Each(QEL_OK));
  EXPECT_THAT(session.categories, ElementsAre(listed, found));
  EXPECT_EQ(readBack(session.output).body, "<p>JACKPOT hidden!</p>");

  session.clear();
  session.answer = QEL_ANSWER_STOP;
  EXPECT_EQ(QEL_AnalyseByUrlOnly(session.get(), kListedUrl), QEL_NEED_MORE);
  EXPECT_THAT(session.transform(nullptr, {page}), Contains(QEL_SKIP));
  EXPECT_THAT(session.categories, ElementsAre(listed));
  EXPECT_EQ(readBack(session.output).body, "<p>JACKPOT secret</p>");

  session.clear();
  session.set(QEL_OPT_RESEARCH_LEVEL, QEL_RESEARCH_URL_ONLY);
  EXPECT_THAT(session.transform(kListedUrl, {page}), ElementsAre(QEL_OK, QEL_NOT_APPLICABLE));
  session.transform(nullptr, {page});
  EXPECT_THAT(session.categories, ElementsAre(listed));
  EXPECT_EQ(readBack(session.output).body, "<p>JACKPOT secret</p>");
}

TEST_F(Scripted, CatRetrievalEndsThePageAtOnce) {
  loadSampleBases(engine, QEL_STRATEGY_CAT);
  QEL_SetEngineOptionBool(engine.get(), QEL_OPT_INTERNAL_RETRIEVER, 1);
  Session session(engine, QEL_STRATEGY_CAT);
  EXPECT_EQ(QEL_AnalyseComplete(session.get(), kListedUrl), QEL_OK);
  EXPECT_EQ(log.count("Starting retrieval...\n"), 1u);

  session.answer = QEL_ANSWER_STOP;
  EXPECT_EQ(QEL_AnalyseComplete(session.get(), kListedUrl), QEL_OK);
  EXPECT_EQ(log.count("Starting retrieval...\n"), 1u);
  EXPECT_EQ(session.categories.size(), 2u);
}

TEST_F(Scripted, AbFindsTheUrlOfARequestWhereverItIsSplit) {
  loadSampleBases(engine, QEL_STRATEGY_AB);
  Session session(engine, QEL_STRATEGY_AB);
  const Category listed{3, 100, QEL_REASON_BASES};
  for (const std::string request :
       {"GET /r?u=x:y HTTP/1.1\r\nhost: listed.example\r\n\r\n",
        "GET http://listed.example/a HTTP/1.1\r\n\r\n",
        "POST /a HTTP/1.1\r\nContent-Type: image/png\r\nHost: listed.example\r\n\r\n"}) {
    for (const Split& split : splitsOf(request, 5)) {
      session.clear();
      EXPECT_THAT(session.transform(nullptr, split.pieces), Each(QEL_OK));
      EXPECT_THAT(session.categories, AllOf(Contains(listed), Each(listed)))
          << request << split.name;
      EXPECT_EQ(session.output, request);
    }
  }

  session.clear();
  QEL_AnalyseByContentFirst(session.get(), nullptr, "GET / HTTP/1.1\r\nHost: lis", 25);
  EXPECT_EQ(QEL_AnalyseByContentLast(session.get(), "ted.example\r\n\r\n", 15), QEL_OK);
  EXPECT_EQ(QEL_AnalyseByUrlOnly(session.get(), kListedUrl), QEL_OK);
  EXPECT_THAT(session.categories, ElementsAre(listed, listed));

  session.clear();
  session.transform(nullptr, {kHead, "Host: listed.example\r\n"});
  EXPECT_THAT(session.categories, IsEmpty());
  EXPECT_EQ(readBack(session.output).body, "Host: listed.example\r\n");
}

// A header block that names no URL does not end the search: every later chunk still goes to the
// detector, up to the end of the page.
TEST_F(Scripted, AbKeepsLookingPastAHeaderWithoutAUrl) {
  loadSampleBases(engine, QEL_STRATEGY_AB);
  Session session(engine, QEL_STRATEGY_AB);
  const std::string header = "POST /a HTTP/1.1\r\nContent-Length: 6\r\n\r\n";
  log.clear();
  EXPECT_THAT(session.transform(nullptr, {header, "abc", "def"}), Each(QEL_OK));
  EXPECT_EQ(session.output, header + "abcdef");
  EXPECT_THAT(session.categories, IsEmpty());

  EXPECT_EQ(log.count("AB strategy : skipping all chunks\n"), 0u);
  for (const char* line : {"AB strategy : after last chunk\n", "AB strategy : found url: []\n",
                           "AB strategy : [368]\n"}) {
    EXPECT_EQ(log.count(line), 4u) << line;  // the three chunks and the end
  }
  EXPECT_TRUE(log.has(6, "http detector : size of collected content chunks is [3] bytes\n"));
  EXPECT_TRUE(log.has(6, "http detector : size of collected content chunks is [6] bytes\n"));
}

TEST_F(Scripted, AbPassesThePageOnWhenItsScriptIsMissing) {
  loadScripts(engine, QEL_STRATEGY_AB, {registeredScript("other")});
  Session session(engine, QEL_STRATEGY_AB);
  EXPECT_TRUE(log.has(6, "ab analyser : failed to load script\n"));
  EXPECT_EQ(QEL_AnalyseByUrlOnly(session.get(), kUrl), QEL_NOT_APPLICABLE);
  session.transform(kUrl, {kHead + "one ", "two"});
  EXPECT_EQ(readBack(session.output).body, "one two");
}

// Whatever a session has been through, the next page fares as in a new one.
class UsedSession : public testing::TestWithParam<QEL_StrategyType> {};

TEST_P(UsedSession, TreatsAPageAsAFreshOneDoes) {
  const QEL_StrategyType strategy = GetParam();
  Engine engine(silentLog);
  loadSampleBases(engine, strategy);

  const std::string text = "<title>jackpot</title><p>jackpot <b>item</b> a secret</p>";
  const std::string page = strategy == QEL_STRATEGY_AB
                               ? "GET / HTTP/1.1\r\nHost: listed.example\r\n\r\n"
                           : strategy == QEL_STRATEGY_LEGACY ? text
                                                             : kHead + text;
  const std::string gzipped = kHead.substr(0, kHead.size() - 2) + "Content-Encoding: gzip\r\n\r\n" +
                              gzip(std::string(5000, 'x'));
  const std::pair<const char*, std::string> abandoned[] = {
      {"http://skip.example/", page},
      {kListedUrl, page},
      {kUrl, ""},
      {nullptr, "HTTP/1.1 200 OK\r\nContent-Ty"},
      {nullptr, gzipped.substr(0, gzipped.size() - 12)},
      {nullptr, headOf("image/png") + "bytes"},
      {nullptr, kHead + "<p>jackpot</p><b>left over, a secr"},
      {nullptr,
       "POST / HTTP/1.1\r\nHost: a.bets.example\r\nTransfer-Encoding: chunked\r\n\r\n5\r\na"}};

  for (const int cleanHeaders : {0, 1}) {
    const auto outcome = [&](Session& session) {
      session.clear();
      session.answer = QEL_ANSWER_CONTINUE;
      const auto codes = session.transform(nullptr, {page});
      return std::tuple(codes, session.categories, session.itemEvents, session.output);
    };
    QEL_SetEngineOptionBool(engine.get(), QEL_OPT_CLEAN_HEADERS, cleanHeaders);
    QEL_SetEngineOptionBool(engine.get(), QEL_OPT_ASAP_CATEGORIZATION, cleanHeaders);
    Session fresh(engine, strategy);
    const auto expected = outcome(fresh);
    ASSERT_TRUE(!fresh.categories.empty() || !fresh.output.empty());

    Session used(engine, strategy);
    for (const auto& [url, start] : abandoned) {
      // The legacy strategy remembers a stop on purpose.
      used.answer = strategy == QEL_STRATEGY_LEGACY ? QEL_ANSWER_CONTINUE : QEL_ANSWER_STOP;
      QEL_AnalyseAndTransformFirst(used.get(), url, start.data(), start.size());
      EXPECT_EQ(outcome(used), expected) << "after " << start;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStrategy, UsedSession,
                         testing::Values(QEL_STRATEGY_LEGACY, QEL_STRATEGY_SN, QEL_STRATEGY_CAT,
                                         QEL_STRATEGY_AB, QEL_STRATEGY_SEA, QEL_STRATEGY_WM));

}  // namespace
}  // namespace qel::test
