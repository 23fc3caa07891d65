#include <gmock/gmock.h>

#include "storage/stop_words_trie.h"
#include "storage_fixture.h"

namespace qel {
namespace {

using testing::ElementsAre;
using StopWordsTest = StorageTest;

QueryResultEntry stopWord(const std::string& word, int32_t begin) {
  return {0, word, 0, begin, begin + static_cast<int32_t>(word.size())};
}

TEST_F(StopWordsTest, FindsWholeWordsBetweenSpaces) {
  const auto db = create(QEL_STORAGE_STOP_WORDS);
  ASSERT_EQ(db->loadBase(""), QEL_OK);
  ASSERT_EQ(db->loadBase("again"), QEL_OK);

  const std::pair<const char*, QueryResults> cases[] = {
      {"a div here", {stopWord("a", 0), stopWord("div", 2)}},
      {"divs mydiv div,span div\tspan", {}},
      {" b  i ", {stopWord("b", 1), stopWord("i", 4)}},
      {"onclick onClick", {stopWord("onClick", 8)}},
      {"vspace z-index true flash",
       {stopWord("vspace", 0), stopWord("z-index", 7), stopWord("true", 15),
        stopWord("flash", 20)}},
  };
  for (const auto& [text, expected] : cases) {
    QueryResults found;
    EXPECT_EQ(db->query(text, QueryKind::kKeywords, found), QEL_OK);
    EXPECT_EQ(found, expected) << text;
  }
}

TEST_F(StopWordsTest, IsEmptyUntilLoadedAndNeverClearsTheList) {
  const auto db = create(QEL_STORAGE_STOP_WORDS);
  QueryResults found = {stopWord("earlier", 0)};
  EXPECT_EQ(db->loadUnpackedBufferBase("div", true), QEL_UNSUPPORTED);
  EXPECT_EQ(db->query("div", QueryKind::kScript, found), QEL_OK);
  db->loadBase("");
  EXPECT_EQ(db->query("", QueryKind::kScript, found), QEL_BAD_ARGUMENT);
  EXPECT_EQ(db->query("div", QueryKind::kScript, found), QEL_OK);
  EXPECT_THAT(found, ElementsAre(stopWord("earlier", 0), stopWord("div", 0)));
}

TEST(StopWordsTrie, MatchesWildcardsInOrderOfPositionAndKind) {
  StopWordsTrie trie;
  for (const char* word : {"*ab*", "*ab", "ab*", "ab", "c?t", ""}) trie.addWord(word);

  std::vector<StopWordMatch> found;
  trie.search("ab xab abx cut ct cuts", found);
  const std::vector<StopWordMatch> expected = {
      {"ab", 0},   {"ab*", 0}, {"*ab", 0},  {"*ab*", 0}, {"*ab", 3},
      {"*ab*", 4}, {"ab*", 7}, {"*ab*", 7}, {"c?t", 11},
  };
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace qel
