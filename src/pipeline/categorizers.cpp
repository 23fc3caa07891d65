#include "pipeline/categorizers.h"

#include <algorithm>

namespace qel {
namespace {

template <class Entry>
Entry& entryFor(std::vector<Entry>& byCategory, uint8_t category) {
  if (category >= byCategory.size()) byCategory.resize(category + 1);
  return byCategory[category];
}

}  // namespace

DummyCategorizer::DummyCategorizer(Logger log) : ZCategorizer(log) {
  log_.debug("Dummy Categorizer constructor\n");
}

DummyCategorizer::~DummyCategorizer() { log_.debug("Dummy Categorizer destructor\n"); }

void DummyCategorizer::categorize(const QueryResults& results, CategoryScores& main, size_t) {
  log_.debug("Dummy Categorizer::categorize\n");
  for (const QueryResultEntry& result : results) {
    uint32_t& weight = entryFor(main, result.category).weight;
    weight = std::max(static_cast<uint8_t>(weight), static_cast<uint8_t>(result.weight));
  }
}

JoinedCategorizer::JoinedCategorizer(Logger log) : ZCategorizer(log) {
  log_.debug("Joined Categorizer constructor\n");
}

JoinedCategorizer::~JoinedCategorizer() { log_.debug("Joined Categorizer destructor\n"); }

QEL_ERROR JoinedCategorizer::reset() {
  sums_.clear();
  return QEL_OK;
}

void JoinedCategorizer::categorize(const QueryResults& results, CategoryScores& main,
                                   size_t total) {
  sums_.clear();
  for (const QueryResultEntry& result : results) {
    Sum& sum = entryFor(sums_, result.category);
    sum.weight += result.weight;
    ++sum.count;
  }
  if (main.size() < sums_.size()) main.resize(sums_.size());
  if (total == 0) return;

  for (size_t category = 0; category < sums_.size(); ++category) {
    if (sums_[category].count > 0) addMean(category, static_cast<int64_t>(total), main[category]);
  }
}

// Never below 1. The bands go by the share of the words that are hits, in percent.
int64_t JoinedCategorizer::denominator(const Sum& sum, int64_t words) {
  constexpr int64_t kRare = 6, kSparse = 15, kCommon = 30, kDense = 50;
  constexpr int64_t kLight = 500, kHeavy = 1000;

  const int64_t share = sum.count * 100 / words;
  const bool single = sum.count == 1;
  if (share < kRare && sum.weight < kLight) return words;
  if (share < kSparse && sum.weight < kLight) return single ? words : 2 * sum.count;
  if (share < kCommon && sum.weight < kHeavy) return single ? words : sum.count;
  if (share < kDense && sum.weight < kHeavy) return single ? words : sum.count / 2;
  return 1;
}

void JoinedCategorizer::addMean(size_t category, int64_t words, CategoryScore& score) const {
  constexpr int64_t kHighestMean = 100;
  constexpr uint32_t kAddedCount = 1;

  const Sum& sum = sums_[category];
  const int64_t divisor = denominator(sum, words);
  log_.debug(
      "Calculate mean sub-results: cat: %d, weight: %d, count: %d, total count: %d => "
      "denominator=%d\n",
      category, sum.weight, sum.count, words, divisor);
  const int64_t mean = std::min(sum.weight / divisor, kHighestMean);
  score.weight += static_cast<uint32_t>(mean);
  score.count += kAddedCount;
  log_.debug("main results: %d(%d:%d)\n", category, mean, kAddedCount);
  log_.debug("Joined main results: %d(%d:%d)\n", category, score.weight, score.count);
}

}  // namespace qel
