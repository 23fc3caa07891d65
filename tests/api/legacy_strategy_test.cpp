/*
 * Checks which categories a session reports for URLs and for page content, mostly against one
 * small base of listed addresses and keywords. checkUrl and checkPage clear the session, make one
 * call and hand back its reports, while tests of chunked input use the session's analyse. The
 * expected reports come from listed and guessed, which differ in the reason they carry: the
 * databases or a heuristic. Most tests use the fixture's engine and session; those that need an
 * option before loading, a resolver or more databases build their own.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "support/charsets.h"
#include "support/host.h"
#include "support/sample_scripts.h"
#include "support/ufdb_writer.h"

namespace qel::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

// Category n is bit n - 1 of the block of active categories, as the test of that option relies on.
constexpr uint8_t kGambling = 3, kSport = 7, kNews = 12, kRussian = 20, kJapanese = 21,
                  kPortuguese = 22;

// Ends with the blank line that closes a header block, so content can be appended directly.
constexpr char kHeader[] = "Content-Type: text/html; charset=utf-8\r\n\r\n";
constexpr char kCasinoLink[] = "<a href=\"/play\">Casino</a>";

Category listed(uint32_t number, uint32_t weight = 100) {
  return {number, weight, QEL_REASON_BASES};
}
Category guessed(uint32_t number, uint32_t weight = 100) {
  return {number, weight, QEL_REASON_HEURISTIC};
}

// The weights are chosen around the default threshold of 95: gambling at 100 and news at 97 pass,
// sport at 90 does not. The keyword football has 50, so one hit is too little and two are enough.
// Keywords are in lower case, while several pages spell them in capitals.
void loadSampleBase(Engine& engine) {
  engine.load(QEL_STORAGE_URLS, UfdbWriter()
                                    .blackUrl("casino.example", {{kGambling, 100}, {kSport, 90}})
                                    .whiteUrl("casino.example/help")
                                    .blackMask("*.news.example*", {{kNews, 97}})
                                    .keyword("casino", {{kGambling, 100}})
                                    .keyword("football", {{kSport, 50}})
                                    .keyword("казино", {{kRussian, 100}})
                                    .keyword("カジノ", {{kJapanese, 100}})
                                    .keyword("prêmio", {{kPortuguese, 100}})
                                    .bytes());
}

// These answer the reports.
std::vector<Category> checkUrl(Session& session, const char* url) {
  // Clearing drops the reports of earlier calls but must keep the session's options and its
  // answer, which tests set before they call this.
  session.clear();
  EXPECT_EQ(QEL_AnalyseByUrlOnly(session.get(), url), QEL_OK);
  return session.categories;
}
std::vector<Category> checkPage(Session& session, std::string_view page) {
  session.clear();
  EXPECT_EQ(QEL_AnalyseByContentOnly(session.get(), page.data(), page.size()), QEL_OK);
  return session.categories;
}

// Each test gets a fresh engine and session, so options and a stop set in one test do not reach
// the next.
class LegacyStrategy : public testing::Test {
 protected:
  // Loads the base on the way into the session's constructor, so that the databases are there when
  // the session is made. This needs engine_ to be declared before session_, since members are
  // initialised in the order of their declaration.
  static Engine& loaded(Engine& engine) {
    loadSampleBase(engine);
    return engine;
  }

  Engine engine_;
  Session session_{loaded(engine_)};
};

TEST_F(LegacyStrategy, ReportsListedUrlsFromTheThresholdUp) {
  const LogRecorder log;
  EXPECT_THAT(checkUrl(session_, "http://www.casino.example/a"), ElementsAre(listed(kGambling)));
  EXPECT_TRUE(log.has(QEL_LOG_DEBUG,
                      "Ignoring found category [7]: weight [90] less than threshold [95]\n"));
  EXPECT_THAT(checkUrl(session_, "daily.news.example/x"), ElementsAre(listed(kNews, 97)));
  EXPECT_THAT(checkUrl(session_, "casino.example/help"), ElementsAre(listed(0)));
  EXPECT_THAT(checkUrl(session_, "other.example"), IsEmpty());

  // The threshold is inclusive: at 90, the sport entry with weight 90 is reported as well.
  session_.set(QEL_OPT_ASSIGN_THRESHOLD, 90);
  EXPECT_THAT(checkUrl(session_, "casino.example"),
              ElementsAre(listed(kGambling), listed(kSport, 90)));
}

// One football hit of weight 50 stays unreported, but title and link together reach 100. A casino
// among many other words in the title is not enough, and neither plain paragraph text nor the
// address of a link counts, even when that address is listed.
TEST_F(LegacyStrategy, ScoresAPlainPageByTitleMetaTagsAndLinks) {
  const std::pair<std::string, std::vector<Category>> rows[] = {
      {"<html><title>CASINO</title>", {guessed(kGambling)}},
      {"<html><meta name=\"keywords\" content=\"casino\">", {guessed(kGambling)}},
      {"<html><article><abbr><a href=/x>casino</a>", {guessed(kGambling)}},
      {"<title>football</title><a href=/x>football</a>", {guessed(kSport)}},
      {"<title>football</title>", {}},
      {"<title>a casino among many other words</title>", {}},
      {"<html><p>casino</p><a href=\"http://casino.example/\">here</a>", {}},
  };
  for (const auto& [page, reports] : rows) {
    // Each page arrives whole in a single call, so reporting as soon as possible must make no
    // difference.
    for (const int asap : {0, 1}) {
      session_.set(QEL_OPT_ASAP_CATEGORIZATION, asap);
      EXPECT_EQ(checkPage(session_, page), reports) << page;
    }
  }
}

TEST_F(LegacyStrategy, ReadsEachCharsetAtAnySplit) {
  const struct {
    const char* charset;
    std::string word;
    uint8_t category;
  } rows[] = {{"utf-8", "КАЗИНО", kRussian},
              {"windows-1251", "КАЗИНО", kRussian},
              {"Shift_JIS", "カジノ", kJapanese},
              {"ISO-2022-JP", "カジノ", kJapanese},
              {"iso-8859-1", "PRÊMIO", kPortuguese}};
  // Each word is sent in capitals and encoded in the row's charset. The first page names the
  // charset in its header, the second in a meta tag after an XML declaration, so it has to be
  // found in either place before the link is read.
  for (const auto& [charset, word, category] : rows) {
    const std::string type = std::string("text/html; charset=") + charset;
    const std::string link = encode("<a href=/x>" + word + "</a>", charset);
    const std::string meta = "<meta http-equiv=\"Content-Type\" content=\"" + type + "\">";
    for (const std::string& page :
         {"Content-Type: " + type + "\r\n\r\n<html>" + link,
          "Content-Type: text/html\r\n\r\n<?xml version=\"1.0\"?>" + meta + link}) {
      // Cuts can fall inside a multi-byte character, an ISO-2022-JP escape sequence, a tag or the
      // charset name itself.
      for (const Split& split : splitsOf(page, 10)) {
        SCOPED_TRACE(split.name + " of " + page);
        session_.clear();
        EXPECT_THAT(session_.analyse(nullptr, split.pieces), Each(QEL_OK));
        // Stops the test here if there is no report, because front() on an empty vector is
        // undefined.
        ASSERT_THAT(session_.categories, testing::Not(IsEmpty()));
        EXPECT_EQ(session_.categories.front(), guessed(category));
      }
    }
  }
}

TEST_F(LegacyStrategy, ReadsAUtf16RequestWhateverTheLengthOfItsHeader) {
  // The two paths move the body by one byte: it starts at offset 63 after "/a" and at 64 after
  // "/ab". The 16-bit units must therefore be counted from the start of the body and not from the
  // start of the buffer.
  for (const std::string path : {"/a", "/ab"}) {
    const std::string request = "POST " + path +
                                " HTTP/1.1\r\nContent-Type: text/html; charset=utf-16le\r\n\r\n" +
                                encode(kCasinoLink, "UTF-16LE");
    EXPECT_THAT(checkPage(session_, request), testing::Contains(guessed(kGambling))) << path;
  }
}

TEST_F(LegacyStrategy, TheNextCallReportsAChunksScoresAsListed) {
  // The first link gives a guess at once. The call after each link chunk then reports that chunk's
  // score as listed, and the guess is not repeated for the second link.
  session_.analyse(nullptr, {kHeader, kCasinoLink, kCasinoLink});
  EXPECT_THAT(session_.categories,
              ElementsAre(guessed(kGambling), listed(kGambling), listed(kGambling)));

  session_.clear();
  // Without early reports the guess disappears, and just the listed report from the following call
  // remains.
  session_.set(QEL_OPT_ASAP_CATEGORIZATION, 0);
  session_.analyse(nullptr, {kHeader, kCasinoLink});
  EXPECT_THAT(session_.categories, ElementsAre(listed(kGambling)));
}

TEST_F(LegacyStrategy, LeavesSomeContentAlone) {
  // This page would give a gambling guess on its own, so an empty result below comes from what
  // stands in front of it or from the session's state.
  const std::string page = std::string(kHeader) + kCasinoLink;
  EXPECT_THAT(checkPage(session_, "HTTP/1.1 200 OK\r\n" + page), IsEmpty());
  EXPECT_THAT(checkPage(session_, "HTTP/1.0 200 OK\r\n" + page), IsEmpty());
  // The page brings its own text/html line, but the text/plain line in front of it decides.
  EXPECT_THAT(checkPage(session_, "Content-Type: text/plain\r\n" + page), IsEmpty());

  // Two pieces give three codes, the third from the call that ends the page. The URL is accepted,
  // and the rest of this content does not apply.
  EXPECT_THAT(session_.analyse("other.example", {page, page}),
              ElementsAre(QEL_OK, QEL_NOT_APPLICABLE, QEL_NOT_APPLICABLE));
  EXPECT_THAT(session_.categories, IsEmpty());

  session_.set(QEL_OPT_RESEARCH_LEVEL, QEL_RESEARCH_URL_ONLY);
  EXPECT_THAT(checkPage(session_, page), IsEmpty());
}

TEST_F(LegacyStrategy, NeverTransforms) {
  // The link is analysed and reported as usual, but the host's data callback receives nothing.
  session_.transform(nullptr, {kCasinoLink});
  EXPECT_THAT(session_.categories, ElementsAre(guessed(kGambling)));
  EXPECT_EQ(session_.output, "");
}

// A URL without a report does not lift the stop, because the host is not asked anything. The
// report for casino.example is answered with continue, and from then on content is analysed again.
TEST_F(LegacyStrategy, AStopHoldsUntilAUrlReportIsWelcome) {
  session_.answer = QEL_ANSWER_STOP;
  EXPECT_THAT(checkPage(session_, kCasinoLink), ElementsAre(guessed(kGambling)));
  session_.answer = QEL_ANSWER_CONTINUE;
  EXPECT_THAT(checkUrl(session_, "other.example"), IsEmpty());
  EXPECT_THAT(checkPage(session_, kCasinoLink), IsEmpty());
  EXPECT_THAT(checkUrl(session_, "casino.example"), ElementsAre(listed(kGambling)));
  EXPECT_THAT(checkPage(session_, kCasinoLink), ElementsAre(guessed(kGambling)));
}

TEST_F(LegacyStrategy, AnAbandonedPageLeavesNothingBehind) {
  // Both pages end inside an open link, one after a full header and one without any. Neither is
  // closed by a last call, so the next call finds an unfinished page.
  const std::string scored = std::string(kHeader) + kCasinoLink + "<a href=/open>football";
  const std::string collected = "<html><a href=/open>football";
  for (const std::string& page : {scored, collected}) {
    QEL_AnalyseByContentFirst(session_.get(), nullptr, page.data(), page.size());
    EXPECT_THAT(checkUrl(session_, "other.example"), IsEmpty());

    QEL_AnalyseByContentFirst(session_.get(), nullptr, page.data(), page.size());
    // The text in front of the closing tag would complete the abandoned link if it were still
    // held. ElementsAre allows no report beside the gambling guess, so leftover football hits
    // would show.
    EXPECT_THAT(checkPage(session_, std::string(" football</a>") + kCasinoLink),
                ElementsAre(guessed(kGambling)));
  }
}

TEST_F(LegacyStrategy, RetrievalEndsThePageWithoutContent) {
  ASSERT_EQ(QEL_SetEngineOptionBool(engine_.get(), QEL_OPT_INTERNAL_RETRIEVER, 1), QEL_OK);
  // The fixture's session was made before the option was set, so a new one is used.
  Session session(engine_);
  const LogRecorder log;
  EXPECT_EQ(QEL_AnalyseComplete(session.get(), "casino.example"), QEL_OK);
  // The URL is reported as listed, and the finished retrieval adds no guess from a page.
  EXPECT_THAT(session.categories, ElementsAre(listed(kGambling)));
  EXPECT_TRUE(log.has(QEL_LOG_DEBUG, "Content retrieved\n"));
}

TEST(LegacyStrategyEngine, ReportsOnlyActiveCategories) {
  Engine engine;
  // Sport is category 7, so its bit is 1 << 6, or 64, and one byte is enough to hold it.
  const uint8_t onlySport = 1 << (kSport - 1);
  ASSERT_EQ(QEL_SetEngineOptionBlock(engine.get(), QEL_OPT_ACTIVE_CATEGORIES, &onlySport, 1),
            QEL_OK);
  loadSampleBase(engine);
  Session session(engine);
  // At 50 both sport weights, 90 for the URL and 50 for the keyword, pass the threshold, so
  // gambling is absent just because it is not active.
  session.set(QEL_OPT_ASSIGN_THRESHOLD, 50);
  EXPECT_THAT(checkUrl(session, "casino.example"), ElementsAre(listed(kSport, 90)));
  EXPECT_THAT(checkPage(session, "<title>casino football</title>"),
              ElementsAre(guessed(kSport, 50)));
}

TEST(LegacyStrategyEngine, ReportsTheSameInEveryOrderOfDatabases) {
  Engine engine;
  loadSampleBase(engine);
  engine.load(QEL_STORAGE_CAT_SCRIPTS, sampleScriptBase(QEL_STRATEGY_CAT));
  // This reference points into the engine's vector, so InitStorage fills the new element in place.
  // Another element added while it is in use could move the storage and leave it dangling.
  qel_db*& stopWords = engine.databases().emplace_back();
  ASSERT_EQ(QEL_InitStorage(engine.get(), QEL_STORAGE_STOP_WORDS, &stopWords), QEL_OK);
  ASSERT_EQ(QEL_LoadBase(stopWords, ""), QEL_OK);
  std::vector<qel_db*>& order = engine.databases();
  // Must be filled before the sort below, while the positions still follow the order of loading.
  const std::map<qel_db*, QEL_StorageType> types = {{order[0], QEL_STORAGE_URLS},
                                                    {order[1], QEL_STORAGE_CAT_SCRIPTS},
                                                    {order[2], QEL_STORAGE_STOP_WORDS}};

  const char* const urls[] = {"http://www.casino.example/a", "daily.news.example/x",
                              "casino.example/help", "other.example"};
  const char* const pages[] = {
      "<html><title>CASINO</title>", "<html><meta name=\"keywords\" content=\"casino\">",
      "<html><article><a href=/x>casino</a>", "<title>football</title><a href=/x>football</a>"};
  using Reports = std::vector<std::vector<Category>>;
  const auto reportsOf = [&](Session& session) {
    Reports reports;
    for (const char* url : urls) reports.push_back(checkUrl(session, url));
    for (const char* page : pages) reports.push_back(checkPage(session, page));
    return reports;
  };
  // A miss line for each database in front of `last`, in their order.
  const auto missesUpTo = [&](auto last) {
    std::vector<std::string> lines;
    for (auto database = order.begin(); database != last; ++database) {
      lines.push_back("Missed in lists; storage [" + std::to_string(types.at(*database)) + "]\n");
    }
    return lines;
  };
  const auto missesLogged = [](const LogRecorder& log) {
    std::vector<std::string> lines;
    for (const LogRecorder::Line& line : log.lines()) {
      if (line.text.starts_with("Missed in lists")) lines.push_back(line.text);
    }
    return lines;
  };

  // In the order of loading, with the URL database first.
  const Reports expected = [&] {
    Session session(engine);
    return reportsOf(session);
  }();
  ASSERT_EQ(expected, (Reports{{listed(kGambling)},
                               {listed(kNews, 97)},
                               {listed(0)},
                               {},
                               {guessed(kGambling)},
                               {guessed(kGambling)},
                               {guessed(kGambling)},
                               {guessed(kSport)}}));

  // Sorting first makes next_permutation start from the lowest order and pass through all 3! = 6
  // of them. It works on the engine's own vector, so the session made in each round gets the new
  // order.
  std::ranges::sort(order);
  do {
    std::string names;
    for (qel_db* database : order) names += std::to_string(types.at(database)) + " ";
    SCOPED_TRACE("databases of the types " + names);
    Session session(engine);
    EXPECT_EQ(reportsOf(session), expected);

    // A hit in the URL database ends the search, so just the databases in front of it log a miss;
    // an unlisted host is missed in all three.
    const auto urlDatabase =
        std::ranges::find_if(order, [&](qel_db* db) { return types.at(db) == QEL_STORAGE_URLS; });
    LogRecorder log;
    checkUrl(session, "casino.example");
    EXPECT_EQ(missesLogged(log), missesUpTo(urlDatabase));
    log.clear();
    checkUrl(session, "other.example");
    EXPECT_EQ(missesLogged(log), missesUpTo(order.end()));
  } while (std::ranges::next_permutation(order).found);
}

TEST(LegacyStrategyEngine, ChecksAnIpHostUnderItsNames) {
  struct Resolver {
    // Two names separated by a null character. sizeof counts the final one too, giving 13 + 1 + 14
    // + 1 = 29 bytes. The first name is unlisted, so a report proves that the second was checked.
    char names[sizeof "other.example\0casino.example"] = "other.example\0casino.example";
    std::vector<std::string> asked;
    size_t released = 0;
  } resolver;
  const auto resolve = [](void* context, const char* ip, char** buffer, size_t* size) {
    auto& self = *static_cast<Resolver*>(context);
    self.asked.push_back(ip);
    *buffer = self.names;
    *size = sizeof self.names;
    // Zero means success. The buffer is filled for the other address as well, so its names must be
    // ignored because of the code alone.
    return std::strcmp(ip, "192.0.2.1") == 0 ? 0 : 1;
  };
  const auto release = [](void* context, char*) { ++static_cast<Resolver*>(context)->released; };

  Engine engine;
  ASSERT_EQ(QEL_SetQelDnsResolver(engine.get(), resolve, release, &resolver, &resolver), QEL_OK);
  loadSampleBase(engine);
  Session session(engine);
  EXPECT_THAT(checkUrl(session, "http://192.0.2.1/a"), ElementsAre(listed(kGambling)));
  EXPECT_THAT(checkUrl(session, "http://192.0.2.2/a"), IsEmpty());
  EXPECT_THAT(checkUrl(session, "http://other.example/a"), IsEmpty());
  // A host that is already a name is not sent to the resolver. The buffer is released after the
  // failed lookup too, hence two releases.
  EXPECT_THAT(resolver.asked, ElementsAre("192.0.2.1", "192.0.2.2"));
  EXPECT_EQ(resolver.released, 2u);
}

}  // namespace
}  // namespace qel::test
