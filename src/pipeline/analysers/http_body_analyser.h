#pragma once

#include <map>
#include <string>

#include "pipeline/analysers/link_scan.h"
#include "pipeline/analysers/lookup_analyser.h"

namespace qel {

// Scores a page by its links: their URLs in the lists, and the keywords in their texts.
class HttpBodyAnalyser final : public LookupAnalyser {
 public:
  using LookupAnalyser::LookupAnalyser;

  // QEL_NOT_APPLICABLE when the chunk completes no link other than mail links.
  QEL_ERROR analyseData(std::string_view text, CategoryScores& scores) override;
  QEL_ERROR reset() override;

  // The type "a" expects 'd' links, with the texts 's' and the URLs 'u' in parallel arrays.
  int results(const char* letters, ...) override;

 private:
  // From URL to text. The texts of a repeated link are joined.
  using LinkTable = std::map<std::string, std::string>;

  LinkTable extractLinks(LinkScan& scan, std::string_view text) const;

  LinkScan scan_;
};

}  // namespace qel
