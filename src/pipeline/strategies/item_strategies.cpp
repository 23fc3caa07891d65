#include "pipeline/strategies/item_strategies.h"

#include "pipeline/analysers/analyser_factory.h"
#include "pipeline/find_storage.h"

namespace qel {

QEL_ERROR ItemStrategy::analyse(const char*, AnalysisMode mode, std::string_view data,
                                ChunkPhase phase) {
  log_.debug("%s : analysis\n", name_);
  return mode == AnalysisMode::kRetrieval ? QEL_BAD_MODE : contentAnalysis(data, phase);
}

SNStrategy::SNStrategy(const SessionContext& session)
    : ItemStrategy(session, "extendable strategy", kSnContentTypes) {
  lua_State* shared = shareScriptState(lastScripts(session.storages, QEL_STORAGE_SN_SCRIPTS));
  addScripted(QEL_STORAGE_SN_SCRIPTS, shared, Factory::createScriptAnalyser(session, "sn", shared));
}

QEL_ERROR SNStrategy::start() {
  return firstStorage(session_.storages, QEL_STORAGE_SN_SCRIPTS) ? QEL_OK : QEL_MISSING;
}

SEAStrategy::SEAStrategy(const SessionContext& session)
    : ItemStrategy(session, "SEA strategy", kSeaContentTypes) {
  addScripted(QEL_STORAGE_SEA_SCRIPTS, nullptr, Factory::createAnalyser(session, nullptr, "sea"));
}

WMStrategy::WMStrategy(const SessionContext& session)
    : ItemStrategy(session, "WM strategy", kWmContentTypes) {
  addScripted(QEL_STORAGE_WM_SCRIPTS, nullptr, Factory::createAnalyser(session, nullptr, "wm"));
}

}  // namespace qel
