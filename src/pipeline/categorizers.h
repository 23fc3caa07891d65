// Categorizers turn the hits of one database query into scores.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/category_score.h"
#include "engine/logger.h"
#include "engine/storage.h"

namespace qel {

class ZCategorizer {
 public:
  explicit ZCategorizer(Logger log) : log_(log) {}
  virtual ~ZCategorizer() = default;
  ZCategorizer(const ZCategorizer&) = delete;
  ZCategorizer& operator=(const ZCategorizer&) = delete;

  virtual QEL_ERROR reset() { return QEL_OK; }

  // Adds the hits to `main`, which grows to hold their categories. `total` is the number of words
  // of the text that they were found in, or 0 for a URL.
  virtual void categorize(const QueryResults& results, CategoryScores& main, size_t total) = 0;

 protected:
  const Logger log_;
};

// Keeps the highest weight of each category, as one byte.
class DummyCategorizer final : public ZCategorizer {
 public:
  explicit DummyCategorizer(Logger log);
  ~DummyCategorizer() override;

  void categorize(const QueryResults& results, CategoryScores& main, size_t total) override;
};

// Adds a damped mean of each category's weights: the rarer and lighter its keywords are among the
// words of the text, the less they count. Hits in no text add nothing.
class JoinedCategorizer final : public ZCategorizer {
 public:
  explicit JoinedCategorizer(Logger log);
  ~JoinedCategorizer() override;

  QEL_ERROR reset() override;
  void categorize(const QueryResults& results, CategoryScores& main, size_t total) override;

 private:
  struct Sum {
    int64_t weight = 0;
    int64_t count = 0;
  };

  static int64_t denominator(const Sum& sum, int64_t words);
  void addMean(size_t category, int64_t words, CategoryScore& score) const;

  std::vector<Sum> sums_;  // by category; kept for its memory
};

}  // namespace qel
