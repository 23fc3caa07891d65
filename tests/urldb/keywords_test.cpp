/*
 * Checks keyword matching by a table of small cases, by a brute-force model on random input, by
 * the exact bytes of the trie and by the keywords that are refused. A hit is a line of its offset,
 * the keyword as written, and category and weight. Lines are compared in order, so the order in
 * which hits are reported is under test too.
 */
#include <gmock/gmock.h>

#include <map>

#include "support/little_endian.h"
#include "test_database.h"
#include "urldb/packed_ac_trie.h"

namespace qel::test {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

// Offsets count UTF-8 bytes: in the row with 語 the second keyword is found at 13, after 3 bytes, a
// word of 2 + 3 + 4 and a space. Only one star at each end is special, so "***" looks for a star,
// and "a*b" does not match "axb". Hits come by where they end, which is why the star at 5 precedes
// the "a*b" at 4.
TEST(Keywords, StarsWaiveBoundaries) {
  const struct {
    Lines keywords;
    const char* text;
    Lines expected;
  } cases[] = {
      {{}, "word", {}},
      {{"word"}, "", {}},
      {{"word"}, "a word swords a,word word\t", {"2 word 0:1"}},
      {{"word*", "*word"}, "wordy sword", {"0 word* 0:1", "7 *word 1:1"}},
      {{"word", "word*", "*word*"}, "word x", {"0 *word* 2:1", "0 word* 1:1", "0 word 0:1"}},
      {{"*he*", "*she*", "*hers*"}, "ushers", {"1 *she* 1:1", "2 *he* 0:1", "2 *hers* 2:1"}},
      {{"***", "a*b"}, "axb a*b", {"5 *** 0:1", "4 a*b 1:1"}},
      {{"é語😀", "\x01\x02"}, "ab é語😀 \x01\x02", {"3 é語😀 0:1", "13 \x01\x02 1:1"}},
      // One text twice under one kind leaves the other kinds their own sets.
      {{"word*", "word*", "word"}, "word", {"0 word* 0:1", "0 word 2:1"}},
  };
  for (const auto& row : cases) {
    UfdbWriter file;
    uint8_t category = 0;
    // The category is the keyword's place in its row, so an expected "7 *word 1:1" names the
    // second one.
    for (const std::string& keyword : row.keywords) file.keyword(keyword, {{category++, 1}});
    EXPECT_EQ(TestDatabase(file).match(row.text), row.expected) << row.text;
  }
}

using Keywords = std::map<std::string, uint8_t>;  // as written, to their category

// Looks up every substring of up to `longest` bytes, by its end and then from the longest to the
// shortest. This is the matcher's order of hits and must stay so, as the two results are compared
// line by line. `longest` does not count the stars.
Lines naiveMatch(const Keywords& keywords, const std::string& text, size_t longest) {
  Lines lines;
  for (size_t end = 1; end <= text.size(); ++end) {
    // The minimum keeps the start from wrapping below 0. With a longest of 3, end 5 tries the
    // starts 2, 3 and 4, and end 1 only 0.
    for (size_t begin = end - std::min(end, longest); begin < end; ++begin) {
      const std::string word = text.substr(begin, end - begin);
      // A space is the only separator in the alphabets used with this model, so no other is
      // tested.
      const bool starts = begin == 0 || text[begin - 1] == ' ';
      const bool ends = end == text.size() || text[end] == ' ';
      // The four ways to write a keyword for this text, in the order in which hits at one place
      // are reported. If a word starts here but does not end here, only the first two are allowed.
      const std::pair<std::string, bool> kinds[] = {{'*' + word + '*', true},
                                                    {word + '*', starts},
                                                    {'*' + word, ends},
                                                    {word, starts && ends}};
      for (const auto& [written, allowed] : kinds) {
        if (!allowed || !keywords.contains(written)) continue;
        lines.push_back(std::to_string(begin) + ' ' + hitLine(written, keywords.at(written), 7));
      }
    }
  }
  return lines;
}

TEST(Keywords, AgreeWithANaiveModel) {
  const struct {
    std::string_view alphabet;
    size_t keywords, shortest, longest;
  } shapes[] = {
      {"aab ", 25, 1, 6},                                          // long failure chains
      {"abcdefghijklmnopqrstuvwxyz0123456789ABCDEF ", 600, 1, 3},  // nodes with many children
      {"abc ", 30, 3, 5},                                          // most positions are skipped
      {"ab", 60, 9, 11},  // longer than the filter's window
  };
  for (uint32_t seed = 0; seed < 200; ++seed) {
    std::mt19937 random(seed);
    // Seeds take the shapes in turn, so each shape gets 50 of the 200.
    const auto& shape = shapes[seed % std::size(shapes)];
    Keywords keywords;
    UfdbWriter file;
    for (size_t n = 1 + random() % shape.keywords; n > 0; --n) {
      std::string keyword = randomText(random, shape.alphabet, shape.shortest, shape.longest);
      if (random() % 2) keyword.insert(0, 1, '*');
      if (random() % 2) keyword += '*';
      const auto category = static_cast<uint8_t>(random());
      // A keyword drawn again is left out of both the model and the file, because the model has
      // room for one category per spelling. That leaves at most the four star variants of one
      // text, which the library accepts.
      if (keywords.emplace(keyword, category).second) file.keyword(keyword, {{category, 7}});
    }
    const std::string text = randomText(random, shape.alphabet, 0, 400);
    ASSERT_EQ(TestDatabase(file).match(text), naiveMatch(keywords, text, shape.longest))
        << "seed " << seed;
  }
}

TEST(Keywords, TrieHasItsExactLayout) {
  um::BlockPool pool;
  um::db::PatternStore store(pool);
  for (const std::string_view word : {"bc", "b", "a", "cbd", "ca", "cbc", "c"}) {
    store.add(std::vector<um::db::Symbol>(word.begin(), word.end()), 0);
  }
  const auto index = um::db::keyword::BuildPackedAcTrie(store.records(), pool);

  // The lowest bit is `compact`, the next two are `output`, and the rest is the distance to the
  // failure node, negative for one that lies earlier. For the node of "a" at 20, which fails to
  // the root, this is -20 * 8 + 3 * 2 + 1 = -153.
  const auto header = [](int compact, int output, int at, int failure) {
    return le32((failure - at) * 8 + output * 2 + compact);
  };
  // Child offsets count from their own node: "c" at 45 has "ca" at 45 + 19 = 64 and "cb" at 45 +
  // 27 = 72. The byte before the child letters is their number less one, so the root takes 4 + 1 +
  // 3 + 12 = 20 bytes and "a" begins at 20. "b" stores no offset for its one child, which follows
  // directly at 37. The outputs 0, 2, 4 to 12 go by the sorted order of the words, not by the
  // order of adding. Any change in a node's size moves all later numbers.
  const std::string expected =
      header(0, 0, 0, 0) + '\2' + "abc" + le32(20) + le32(28) + le32(45) +  // root
      header(1, 3, 20, 0) + le32(0) +                                       // a
      header(1, 1, 28, 0) + 'c' + le32(2) +                                 // b
      header(1, 3, 37, 45) + le32(4) +                                      // bc
      header(0, 1, 45, 0) + '\1' + "ab" + le32(19) + le32(27) + le32(6) +   // c
      header(1, 3, 64, 20) + le32(8) +                                      // ca
      header(0, 2, 72, 28) + '\1' + "cd" + le32(15) + le32(23) +            // cb
      header(1, 3, 87, 37) + le32(10) +                                     // cbc
      header(1, 3, 95, 0) + le32(12) + '\0';                                // cbd
  EXPECT_EQ(std::string(index.trie.bytes().begin(), index.trie.bytes().end()), expected);
}

TEST(Keywords, RefusesEmptyOnesAndFiveOfOneText) {
  // Taking one star from each end leaves nothing of these three, unlike "***" in the table above.
  for (const char* keyword : {"", "*", "**"}) {
    EXPECT_THAT(
        [&] {
          TestDatabase().load(UfdbWriter().keyword(keyword, {{1, 1}}).bytes());
        },
        ThrowsMessage<std::invalid_argument>(StrEq("empty mask")));
  }
  UfdbWriter file;
  for (int i = 0; i < 4; ++i) file.keyword("word", {{1, 1}});
  // Four equal keywords still load, and they give one hit rather than four.
  EXPECT_EQ(TestDatabase(file).match("word"), Lines{"0 word 1:1"});
  EXPECT_THAT(
      [&] {
        // The fifth is refused though it is of another kind, since the limit goes by the text
        // without its stars. The message is compared letter by letter, so its spelling must follow
        // the library's.
        TestDatabase(file.keyword("word*", {{1, 1}}));
      },
      ThrowsMessage<std::runtime_error>(StrEq("Invalid impossible repeated keyword pattertn")));
}

}  // namespace
}  // namespace qel::test
