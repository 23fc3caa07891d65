#include "pipeline/strategies/strategy_factory.h"

#include "pipeline/strategies/ab_strategy.h"
#include "pipeline/strategies/cat_strategy.h"
#include "pipeline/strategies/item_strategies.h"
#include "pipeline/strategies/legacy_strategy.h"

namespace qel {

std::unique_ptr<QELAnalysisStrategy> createStrategy(const SessionContext& session) {
  switch (session.options.m_strategy_type) {
    case QEL_STRATEGY_SN: return std::make_unique<SNStrategy>(session);
    case QEL_STRATEGY_CAT: return std::make_unique<CATStrategy>(session);
    case QEL_STRATEGY_AB: return std::make_unique<AbStrategy>(session);
    case QEL_STRATEGY_SEA: return std::make_unique<SEAStrategy>(session);
    case QEL_STRATEGY_WM: return std::make_unique<WMStrategy>(session);
    default: return std::make_unique<LegacyCatStrategy>(session);
  }
}

}  // namespace qel
