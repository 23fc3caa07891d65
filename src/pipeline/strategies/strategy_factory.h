#pragma once

#include <memory>

#include "pipeline/strategies/strategy.h"

namespace qel {

// Builds the strategy that the session's options name.
std::unique_ptr<QELAnalysisStrategy> createStrategy(const SessionContext& session);

}  // namespace qel
