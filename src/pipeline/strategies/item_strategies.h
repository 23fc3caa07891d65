// SN, SEA and WM run the scripted pipeline as it is, each with its own scripts and content types.
#pragma once

#include "pipeline/strategies/extendable_strategy.h"

namespace qel {

class ItemStrategy : public ExtendableStrategy {
 public:
  QEL_ERROR analyse(const char* url, AnalysisMode mode, std::string_view data,
                    ChunkPhase phase) final;

 protected:
  using ExtendableStrategy::ExtendableStrategy;
};

// All its scripts share one state, which lasts as long as the session.
class SNStrategy final : public ItemStrategy {
 public:
  explicit SNStrategy(const SessionContext& session);
  QEL_ERROR start() override;
};

// In these two, each script has a new state for each page.

class SEAStrategy final : public ItemStrategy {
 public:
  explicit SEAStrategy(const SessionContext& session);

 private:
  unsigned contentLimit() const override { return 20480; }
};

class WMStrategy final : public ItemStrategy {
 public:
  explicit WMStrategy(const SessionContext& session);
};

}  // namespace qel
