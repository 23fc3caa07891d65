#pragma once

#include <span>

#include "engine/regex.h"
#include "pipeline/analysers/head_scan.h"
#include "pipeline/analysers/lookup_analyser.h"

namespace qel {

class SelfCheck;

// Scores a page by the keywords in its title and its describing meta tags. It stops after the chunk
// in which the head closes; <head> and </head> count only when bare and whole in one chunk.
class HttpHeadAnalyser final : public LookupAnalyser {
 public:
  HttpHeadAnalyser(const SessionContext& session, ZCategorizer* categorizer);

  QEL_ERROR analyseData(std::string_view text, CategoryScores& scores) override;
  QEL_ERROR reset() override;

  // "title" expects a title that begins with the first 'd' bytes of 's', and answers -2 for
  // another. "meta" expects the 'd' texts in the array 's', from content-first tags if 'r' is not
  // 0. "words" expects 'd' words.
  int results(const char* letters, ...) override;

 private:
  void detectHeadTags(std::string_view chunk);
  void logTitle(std::string_view title) const;
  void logMetas(std::span<const std::string_view> contents) const;
  void scoreText(std::string_view text, CategoryScores& scores) const;
  int checkTitle(SelfCheck& check) const;
  int checkMetas(SelfCheck& check) const;

  RegexSearch headTags_;
  HeadScan scan_;
  bool headOpened_ = false;
  bool headClosed_ = false;
};

}  // namespace qel
