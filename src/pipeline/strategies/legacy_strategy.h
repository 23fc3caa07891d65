#pragma once

#include <bitset>
#include <cstdint>

#include "engine/stream_kind.h"
#include "pipeline/categorizers.h"
#include "pipeline/strategies/strategy.h"
#include "pipeline/transformers/charset_transformer.h"

namespace qel {

// Categorises without scripts: the URL by the lists, and an HTML page by the keywords in its head
// and its links. It never transforms the stream.
//
// Every call first reports the scores that stand, as QEL_REASON_BASES, and empties them. So a page
// is scored chunk by chunk, and a category that one chunk has reported as QEL_REASON_HEURISTIC is
// reported once more by the next call. Hosts may rely on both.
class LegacyCatStrategy final : public QELAnalysisStrategy {
 public:
  explicit LegacyCatStrategy(const SessionContext& session);
  ~LegacyCatStrategy() override;

  void beginPage(const char* url) override;

  // Always QEL_OK: a failure only ends the work on its chunk.
  QEL_ERROR analyse(const char* url, AnalysisMode mode, std::string_view data,
                    ChunkPhase phase) override;

 private:
  // As the first member, it logs before the others are built and after they are gone.
  struct Lifetime {
    explicit Lifetime(const LegacyCatStrategy& strategy);
    ~Lifetime();
    const LegacyCatStrategy& strategy;
  };

  QELAnalyser& addNamedAnalyser(const char* name, ZCategorizer& categorizer);
  void environmentalAnalysis(const char* url);
  void contentAnalysis(std::string_view data, ChunkPhase phase);
  void detectStreamKind(std::string_view firstChunk);
  bool runDetectors(std::string_view data, ChunkPhase phase);
  void analyseHtml(std::string_view data, ChunkPhase phase);
  void runContentAnalysers(std::string_view text);
  void finalCategorization();
  void forgetPage();

  bool isAssigned(const CategoryScore& score) const;
  bool canAssignCategory() const;
  void reportStandingScores(const char* url);
  void reportNewCategories(bool heedAnswers);
  bool report(size_t category, QEL_Reason reason) const;

  Lifetime lifetime_;
  DummyCategorizer urlCategorizer_;
  JoinedCategorizer contentCategorizer_;
  QELAnalyser& urlAnalyser_;
  QELAnalyser& headAnalyser_;
  QELAnalyser& bodyAnalyser_;
  QELDetector& detector_;
  CharsetTransformer& charsetIn_;

  CategoryScores scores_;
  std::bitset<UINT8_MAX + 1> reported_;  // from this page's content
  bool readsPage_ = false;               // the components hold a page of a kind that is analysed
  bool stopped_ = false;                 // by the host's latest answer; it outlives the page
};

}  // namespace qel
