#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text.h"
#include "pipeline/analysers/analyser.h"
#include "pipeline/categorizers.h"
#include "pipeline/find_storage.h"

namespace qel {

// The base of the analysers that look the texts of a page up in the databases.
class LookupAnalyser : public ZContentAnalyser {
 public:
  // Without a categorizer, a JoinedCategorizer does the scoring.
  LookupAnalyser(const SessionContext& session, ZCategorizer* categorizer)
      : ZContentAnalyser(session), categorizer_(categorizer) {}

  QEL_ERROR analyseUrl(const char*, CategoryScores&) final { return QEL_NOT_APPLICABLE; }

 protected:
  struct Hits {
    QueryResults results;
    size_t words = 0;  // of the text that they were found in
  };

  // These answer the hits of the first URL/keyword storage that has any.
  std::optional<Hits> findUrl(std::string_view url) const {
    return find(url, QueryKind::kUrlMasks);
  }
  std::optional<Hits> findKeywords(std::string_view text) const {
    const std::string folded = utf8FoldCase(text);
    if (folded.empty()) return std::nullopt;
    std::optional<Hits> hits = find(folded, QueryKind::kKeywords);
    if (hits) hits->words = countWords(folded);
    return hits;
  }

  void score(const Hits& hits, JoinedCategorizer& fallback, CategoryScores& scores) const {
    (categorizer_ ? *categorizer_ : fallback).categorize(hits.results, scores, hits.words);
  }

  ZCategorizer* const categorizer_;

 private:
  std::optional<Hits> find(std::string_view data, QueryKind kind) const {
    Hits hits;
    for (ZStorage* storage : session_.storages) {
      if (listsUrlsAndKeywords(*storage) && storage->query(data, kind, hits.results) == QEL_OK) {
        return hits;
      }
    }
    return std::nullopt;
  }
};

}  // namespace qel
