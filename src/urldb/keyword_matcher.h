#pragma once

#include "urldb/check_factory.h"
#include "urldb/database.h"

namespace anon::easy {

// Keeps those occurrences of keywords that have the boundaries that their kind asks for. Only a
// space or an end of the text is a boundary.
class WebFltKeywordMatcher : public um::easy::KeywordMatcherI {
 public:
  explicit WebFltKeywordMatcher(const um::db::Database& database) : database_(database) {}

  const std::vector<um::easy::KeywordMatch>& Match(std::string_view text) override;

 private:
  void report(std::string_view text, size_t end, uint32_t ref);

  const um::db::Database& database_;
  std::vector<um::easy::KeywordMatch> matches_;
};

}  // namespace anon::easy
