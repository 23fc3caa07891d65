// The analysers without scripts, over storages that record what they are asked.

#include <gmock/gmock.h>

#include <cstring>

#include "pipeline/analysers/analyser_factory.h"

namespace qel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Knows one text, in category 1 with the weight 60.
class FakeStorage : public ZStorage {
 public:
  FakeStorage(const qel_engine& engine, std::string known)
      : ZStorage(engine), known_(std::move(known)) {}

  QEL_ERROR loadBase(std::string_view) override { return QEL_UNSUPPORTED; }
  QEL_ERROR loadBufferBase(std::string_view, bool) override { return QEL_UNSUPPORTED; }
  QEL_ERROR loadUnpackedBufferBase(std::string_view, bool) override { return QEL_UNSUPPORTED; }
  QEL_ERROR loadFromFiles(const std::vector<std::string>&) override { return QEL_UNSUPPORTED; }
  QEL_StorageType getType() const override { return QEL_STORAGE_URLS; }

  QEL_ERROR query(std::string_view data, QueryKind kind, QueryResults& out) override {
    // Recorded before the comparison, so that misses show up in the log as well.
    asked.push_back(std::to_string(static_cast<int>(kind)) + " " + std::string(data));
    if (data != known_) return QEL_NOT_FOUND;
    out = {{1, known_, 60}};
    return QEL_OK;
  }

  std::vector<std::string> asked;  // the kind of query, a space, the data

 private:
  std::string known_;
};

class LookupAnalysers : public testing::Test {
 protected:
  // A null categorizer leaves the analyser with its default one. The result is null for an unknown
  // name.
  std::unique_ptr<QELAnalyser> create(std::string_view name, ZCategorizer* categorizer = nullptr) {
    return Factory::createAnalyser({engine_, storages_, engine_.m_options, {}}, categorizer, name);
  }

  qel_engine engine_;
  // The storages take the engine by reference, so engine_ has to be declared before them. Each
  // knows a different text, which lets a test tell which one answered.
  FakeStorage first_{engine_, "bets"}, second_{engine_, "bad.example"}, third_{engine_, ""};
  StorageList storages_ = {&first_, &second_, &third_};
  DummyCategorizer highest_{Logger()};
  CategoryScores scores_;
};

TEST_F(LookupAnalysers, EachAnswersWhatIsItsOwn) {
  // The last column is what the first storage was asked, over all three calls. Only "mask" makes a
  // query for lookupUrl(), and an analyser answers QEL_NOT_APPLICABLE for the sort of input that
  // is not its own.
  const struct {
    const char* name;
    AnalyserKind kind;
    QEL_ERROR lookup, url, data;
    std::vector<std::string> asked;
  } rows[] = {
      {"wblist", ANALYSER_ENV, QEL_NOT_IMPLEMENTED, QEL_OK, QEL_NOT_APPLICABLE, {"1 u"}},
      {"mask", ANALYSER_ENV, QEL_OK, QEL_OK, QEL_NOT_APPLICABLE, {"2 l", "2 u"}},
      {"dummy_env", ANALYSER_ENV, QEL_NOT_IMPLEMENTED, QEL_OK, QEL_NOT_APPLICABLE, {}},
      {"text", ANALYSER_CONTENT, QEL_NOT_IMPLEMENTED, QEL_NOT_APPLICABLE, QEL_OK, {}},
      {"dummy_content", ANALYSER_CONTENT, QEL_NOT_IMPLEMENTED, QEL_NOT_APPLICABLE, QEL_OK, {"3 d"}},
      {"http_head", ANALYSER_CONTENT, QEL_NOT_IMPLEMENTED, QEL_NOT_APPLICABLE, QEL_OK, {}},
      {"http_body",
       ANALYSER_CONTENT,
       QEL_NOT_IMPLEMENTED,
       QEL_NOT_APPLICABLE,
       QEL_NOT_APPLICABLE,
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto analyser = create(row.name);
    EXPECT_EQ(analyser->kind(), row.kind);
    EXPECT_EQ(analyser->lookupUrl("l"), row.lookup);
    EXPECT_EQ(analyser->analyseUrl("u", scores_), row.url);
    EXPECT_EQ(analyser->analyseData("d", scores_), row.data);
    // Takes the log and leaves it empty, so that the next row sees only its own queries.
    EXPECT_EQ(std::exchange(first_.asked, {}), row.asked);
  }
  // Names are matched with regard to case.
  EXPECT_EQ(create("WBList"), nullptr);
}

TEST_F(LookupAnalysers, TheFirstStorageThatListsAUrlEndsTheWalk) {
  // The first storage misses, the second knows the address, and the third is never reached.
  create("wblist", &highest_)->analyseUrl("bad.example", scores_);
  EXPECT_EQ(scores_, (CategoryScores{{}, {.weight = 60}}));
  EXPECT_THAT(first_.asked, ElementsAre("1 bad.example"));
  EXPECT_THAT(third_.asked, IsEmpty());
}

TEST_F(LookupAnalysers, BodyJoinsRepeatedLinksAndSkipsMail) {
  // The /z link is still open when the first piece ends, and a mail link does not count, so that
  // call finds nothing to judge. The second piece completes "One" and adds "Two" under the same
  // address. The queries then run in order of address, each followed by its joined, lower-cased
  // text; /y has none, so no text query follows.
  const auto body = create("http_body");
  EXPECT_EQ(body->analyseData("<a href=mailto:x>mail</a><a href=/z>One", scores_),
            QEL_NOT_APPLICABLE);
  EXPECT_EQ(body->analyseData("</a><a href=/y></a><a href=/z>Two</a><a href=/x>BETS</a>", scores_),
            QEL_OK);
  EXPECT_THAT(first_.asked, ElementsAre("2 /x", "3 bets", "2 /y", "2 /z", "3 one two"));
  EXPECT_EQ(scores_, (CategoryScores{{}, {.weight = 60, .count = 1}}));
}

TEST_F(LookupAnalysers, LinkUrlsCountOnlyWhereTheTotalIsIgnored) {
  // Only the address is known to a storage, not the text "x". The default categorizer makes a slot
  // for category 1 but leaves its weight at 0, so at(1) does not throw; the one that ignores the
  // word total takes the full 60.
  const std::string_view link = "<a href=\"bad.example\">x</a>";
  create("http_body")->analyseData(link, scores_);
  EXPECT_EQ(scores_.at(1).weight, 0u);
  create("http_body", &highest_)->analyseData(link, scores_);
  EXPECT_EQ(scores_.at(1).weight, 60u);
}

TEST_F(LookupAnalysers, HeadStopsAfterTheChunkThatClosesIt) {
  const auto head = create("http_head");
  // A title cut between chunks is asked about in parts, not joined. The author tag is ignored, and
  // the chunk with the closing tag is still read to its end. After it nothing counts until
  // restart(), so the late title is never asked about.
  for (const char* chunk :
       {"<HEAD><title>Cut ", "title</title><meta name=author content=a>",
        "<meta content=\"Bets\" name=keywords></head>", "<title>late</title>"}) {
    head->analyseData(chunk, scores_);
  }
  head->restart();
  head->analyseData("<head><title>next</title></head>", scores_);
  head->analyseData("<meta name=robots content=late>", scores_);
  EXPECT_THAT(first_.asked, ElementsAre("3 cut ", "3 title", "3 bets", "3 next"));
  EXPECT_EQ(scores_, (CategoryScores{{}, {.weight = 60, .count = 1}}));
}

TEST_F(LookupAnalysers, SelfChecks) {
  const auto head = create("http_head"), body = create("http_body");
  // Holds one meta tag with its name first and one with its content first, and two links, so that
  // counts and order can be checked.
  const char* page =
      "<title>The news</title><meta name=robots content=a><meta content=\"b\" name=keywords>"
      "<a href=/a>a</a><a href=/b>b</a>";
  const int size = static_cast<int>(std::strlen(page));
  const char* texts[] = {"a", "b"};
  const char* urls[] = {"/a", "/b"};
  const char* swapped[] = {"/b", "/a"};

  // Each letter of the first argument stands for the type of an argument after it. Here 3 limits
  // the comparison to "The", which both titles share.
  EXPECT_EQ(head->results("tcdds", "title", page, size, 3, "The end"), 0);
  EXPECT_EQ(head->results("ct?dsd", page, "title", size, "The end", 5), -2);
  EXPECT_EQ(head->results("tcdds", "title", page, 3, 0, ""), -1);
  // The number before the list selects the tag: 0 expects "a", 1 expects "b".
  EXPECT_EQ(head->results("tcddrs", "meta", page, size, 1, 0, texts), 0);
  EXPECT_EQ(head->results("tcddrs", "meta", page, size, 1, 1, texts + 1), 0);
  EXPECT_EQ(head->results("tcddrs", "meta", page, size, 1, 1, texts), -1);
  // Commas and repeated spaces separate words without adding any, so these 7 characters hold 3
  // words.
  EXPECT_EQ(head->results("tcdd", "words", "a, b  c", 7, 3), 0);
  EXPECT_EQ(head->results("tdd", "words", 7, 3), -1);
  EXPECT_EQ(head->results("tcd", "a", page, size), -1);

  EXPECT_EQ(body->results("tcddsu", "a", page, size, 2, texts, urls), 0);
  // The addresses are compared in page order, so the same two in reverse fail.
  EXPECT_EQ(body->results("tcddsu", "a", page, size, 2, texts, swapped), -1);
  EXPECT_EQ(body->results("tcddsu", "a", page, size, 1, texts, urls), -1);
  // "<abbr>" opens like an anchor, so zero links is a valid count there. Text without such a tag
  // fails even when zero is expected.
  EXPECT_EQ(body->results("tcdd", "a", "<abbr>", 6, 0), 0);
  EXPECT_EQ(body->results("tcdd", "a", "plain", 5, 0), -1);
}

}  // namespace
}  // namespace qel
