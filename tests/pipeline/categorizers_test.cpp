/*
 * Feeds lists of hits to the two categorizers and compares the whole score vector, which is
 * indexed by category and grows to the highest category hit.
 */
#include "pipeline/categorizers.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

QueryResultEntry hit(uint8_t category, int32_t weight) { return {category, "", weight}; }

TEST(DummyCategorizer, KeepsTheHighestLowByte) {
  DummyCategorizer categorizer{Logger()};
  CategoryScores scores;
  // Only the low byte of a weight counts: 300 is 256 + 44, so category 7 gets 44. The later 50
  // does not lower the 90 of category 3.
  categorizer.categorize({hit(3, 20), hit(7, 300), hit(3, 90)}, scores, 0);
  categorizer.categorize({hit(3, 50)}, scores, 0);

  CategoryScores expected(8);
  expected[3].weight = 90;
  expected[7].weight = 44;
  EXPECT_EQ(scores, expected);
}

TEST(JoinedCategorizer, DampsByShareAndWeight) {
  // Neighbouring rows sit on either side of a step. Of 100 words, 5 hits of 80 give 80 * 5 / 100 =
  // 4, but 6 give half the weight, 40. With weight 30, 14 hits give 15, 15 give 30, and 30 give
  // 60.
  const struct {
    size_t hits;
    int32_t weight;
    size_t words;
    uint32_t mean;
  } rows[] = {
      {1, 300, 100, 3},   {5, 80, 100, 4},   {6, 80, 100, 40},  {5, 100, 100, 100},
      {1, 90, 10, 9},     {14, 30, 100, 15}, {15, 30, 100, 30}, {1, 50, 4, 12},
      {29, 30, 100, 30},  {30, 30, 100, 60}, {1, 90, 3, 30},    {3, 100, 10, 100},
      {49, 2, 100, 4},    {50, 1, 100, 50},  {1, 70, 2, 70},    {19, 50, 100, 50},
      {20, 50, 100, 100},
  };
  JoinedCategorizer categorizer{Logger()};
  for (const auto& row : rows) {
    CategoryScores scores;
    categorizer.categorize(QueryResults(row.hits, hit(2, row.weight)), scores, row.words);
    EXPECT_EQ(scores, (CategoryScores{{}, {}, {.weight = row.mean, .count = 1}}))
        << row.hits << " hits of " << row.weight << " in " << row.words << " words";
  }
}

TEST(JoinedCategorizer, AddsUpTextsButNotUrls) {
  JoinedCategorizer categorizer{Logger()};
  CategoryScores scores;
  categorizer.categorize({hit(1, 80)}, scores, 1);
  categorizer.categorize({hit(1, 70)}, scores, 1);
  // With a word total of zero nothing is added, yet category 2 still gets an empty slot, hence
  // three expected entries.
  categorizer.categorize({hit(1, 100), hit(2, 100)}, scores, 0);
  EXPECT_EQ(scores, (CategoryScores{{}, {.weight = 150, .count = 2}, {}}));
}

}  // namespace
}  // namespace qel
