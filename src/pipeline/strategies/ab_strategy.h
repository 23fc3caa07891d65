#pragma once

#include <string>

#include "pipeline/strategies/extendable_strategy.h"

namespace qel {

// Runs a URL script on the URL that it is given, or on the one that it finds in a request. It reads
// no body, and passes every stream on as it came.
class AbStrategy final : public ExtendableStrategy {
 public:
  explicit AbStrategy(const SessionContext& session);

  void beginPage(const char* url) override;
  QEL_ERROR analyse(const char* url, AnalysisMode mode, std::string_view data,
                    ChunkPhase phase) override;

 private:
  void contentAnalysis(std::string_view data, ChunkPhase phase);
  void firstChunk(std::string_view data);
  void findRequestUrl(std::string_view data, ChunkPhase phase);
  void finishChunk(std::string_view data, ChunkPhase phase);

  std::string foundUrl_;
};

}  // namespace qel
