#pragma once

#include "pipeline/strategies/extendable_strategy.h"

namespace qel {

// Categorises with scripts: first the URL, then, if the research level asks for it, the content.
// All its scripts share one state, which lasts as long as the session.
class CATStrategy final : public ExtendableStrategy {
 public:
  explicit CATStrategy(const SessionContext& session);

  QEL_ERROR start() override;
  QEL_ERROR analyse(const char* url, AnalysisMode mode, std::string_view data,
                    ChunkPhase phase) override;

 private:
  void configureAnalyser() override;
  QEL_ERROR environmentalAnalysis(const char* url);
  QEL_ERROR retrieveAndAnalyse(const char* url);

  bool retrieval_ = false;  // this call is retrieveAndAnalyse
};

}  // namespace qel
