#include "pipeline/strategies/cat_strategy.h"

#include "pipeline/analysers/analyser_factory.h"
#include "pipeline/find_storage.h"

namespace qel {

CATStrategy::CATStrategy(const SessionContext& session)
    : ExtendableStrategy(session, "categorization strategy", kCatContentTypes) {
  lua_State* shared = shareScriptState(firstScripts(session.storages, QEL_STORAGE_CAT_SCRIPTS));
  addScripted(QEL_STORAGE_CAT_SCRIPTS, shared,
              Factory::createScriptAnalyser(session, "cat", shared));
}

QEL_ERROR CATStrategy::start() {
  const bool ready = firstStorage(session_.storages, QEL_STORAGE_URLS) &&
                     firstStorage(session_.storages, QEL_STORAGE_CAT_SCRIPTS);
  return ready ? QEL_OK : QEL_MISSING;
}

QEL_ERROR CATStrategy::analyse(const char* url, AnalysisMode mode, std::string_view data,
                               ChunkPhase phase) {
  log_.debug("%s: analysis\n", name_);
  const bool wantsContent = session_.options.analysesContent();
  retrieval_ = false;
  switch (mode) {
    case AnalysisMode::kUrlOnly: {
      const QEL_ERROR result = environmentalAnalysis(url);
      return wantsContent ? QEL_NEED_MORE : result;
    }
    case AnalysisMode::kRetrieval:
      return wantsContent ? retrieveAndAnalyse(url) : QEL_NOT_APPLICABLE;
    case AnalysisMode::kContent: break;
  }
  if (wantsContent) return contentAnalysis(data, phase);
  if (!admit(data, phase)) return QEL_NOT_APPLICABLE;
  page_.skipAll = true;
  return passOn(QEL_NOT_APPLICABLE, data, phase);
}

void CATStrategy::configureAnalyser() {
  const qel_options& options = session_.options;
  analyser().setFlag(PARAM_ASAP, options.m_asap_categorization != 0);
  analyser().setNumber(PARAM_ASSIGN_THRESHOLD, options.m_assign_threshold);
  analyser().setNumber(PARAM_RESEARCH_LEVEL, options.m_research_level);
  analyser().setFlag(PARAM_RETRIEVAL, retrieval_);
  analyser().setText(PARAM_URL, page_.url);
}

QEL_ERROR CATStrategy::environmentalAnalysis(const char* url) {
  const QEL_ERROR result = ExtendableStrategy::environmentalAnalysis(url);
  if (result == QEL_OK) page_.skipAll = analyser().param(PARAM_SKIP_CHUNKS).flag;
  return result;
}

// Nothing is fetched: the page ends as one without content.
QEL_ERROR CATStrategy::retrieveAndAnalyse(const char* url) {
  log_.debug("Env analyse first...\n");
  environmentalAnalysis(url);
  if (page_.skipAll) {
    contentAnalysis({}, CHUNK_LAST);
    return QEL_OK;
  }
  log_.debug("Starting retrieval...\n");
  retrieval_ = true;
  log_.debug("content retrieved\n");
  return contentAnalysis({}, CHUNK_LAST);
}

}  // namespace qel
