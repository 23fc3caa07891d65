#include "pipeline/analysers/category_analysers.h"

namespace qel {
namespace {

constexpr std::string_view kCatUrlScript = "text/x-cat-env-analyser";
constexpr std::string_view kAbUrlScript = "text/x-ab-env-analyser";

// Tell the two content reports apart in the log.
constexpr int kStreamingReportCode = 128;
constexpr int kFinalReportCode = 157;

}  // namespace

CategoryAnalyser::CategoryAnalyser(const SessionContext& session, const char* name,
                                   lua_State* shared)
    : ExtendableAnalyser(session, QEL_STORAGE_CAT_SCRIPTS),
      envRunner_(name, log_, shared),
      chunkRunner_(name, log_, shared),
      name_(name) {}

void CategoryAnalyser::dropFindings() {
  skip_ = false;
  scores_.clear();
  reported_.clear();
}

QEL_ERROR CategoryAnalyser::runChunkScript(std::string_view text, PropertyRecords& out,
                                           ChunkPhase phase) {
  return chunkRunner_.call(text, session_.storages, out, scores_, researchLevel_, asap_, phase,
                           url_);
}

void CategoryAnalyser::report(size_t category, PropertyRecord reason) {
  const uint32_t weight = scores_[category].weight;
  skip_ = session_.host.reportCategory(category, weight, std::move(reason)) == QEL_ANSWER_STOP;
}

QEL_ERROR CategoryAnalyser::setParamHook(const ParamRecord& record) {
  switch (record.id) {
    case PARAM_ASSIGN_THRESHOLD: assignThreshold_ = record.number; return QEL_OK;
    case PARAM_RESEARCH_LEVEL: researchLevel_ = record.number; return QEL_OK;
    default: return QEL_BAD_ARGUMENT;
  }
}

QEL_ERROR CategoryAnalyser::getParamHook(ParamRecord& record) {
  if (record.id != PARAM_SKIP_CHUNKS) return QEL_BAD_ARGUMENT;
  log_.debug("%s : skip chunks [%d]\n", name(), skip_);
  record.flag = skip_;
  return QEL_OK;
}

CATAnalyser::CATAnalyser(const SessionContext& session, lua_State* shared)
    : CategoryAnalyser(session, "cat analyser", shared) {}

QEL_ERROR CATAnalyser::analyseEnvironment(std::string_view url) {
  if (envRunner_.load(scripts(), kCatUrlScript) != QEL_OK) return QEL_FAILED;
  const QEL_ERROR result = envRunner_.call(url, session_.storages, scores_);
  if (result != QEL_OK) return result;

  forEachAssigned([&](size_t category) {
    log_.debug("DB Category Detected for Url [%s]: [%d]\n", url, category);
    reportWithOwnReason(category);
  });
  if (session_.host.result) scores_.clear();
  envRunner_.reset();
  return QEL_OK;
}

// Only a heuristic finding is final. Any other is reported again after every chunk.
void CATAnalyser::collectResults(PropertyRecords&) {
  if (!asap_) return;
  forEachAssigned([&](size_t category) {
    if (reported_.contains(category)) return;
    if (scores_[category].reason == QEL_REASON_HEURISTIC) reported_.insert(category);
    reportFromContent(category, kStreamingReportCode);
  });
}

void CATAnalyser::resetHook() {
  forEachAssigned([&](size_t category) {
    const bool uncertain = scores_[category].reason == QEL_REASON_HEURISTIC_UNCERTAIN;
    if (!uncertain && !reported_.contains(category)) reportFromContent(category, kFinalReportCode);
  });
  envRunner_.unload();
  chunkRunner_.unload();
  dropFindings();
  url_.clear();
}

QEL_ERROR CATAnalyser::setParamHook(const ParamRecord& record) {
  switch (record.id) {
    case PARAM_URL: url_ = record.text; return QEL_OK;
    case PARAM_ASAP: asap_ = record.flag; return QEL_OK;
    default: return CategoryAnalyser::setParamHook(record);
  }
}

void CATAnalyser::reportFromContent(size_t category, int logCode) {
  log_.debug("Heuristic Category Detected: [%d], reason [%d], code [%d]\n", category,
             scores_[category].reason, logCode);
  reportWithOwnReason(category);
}

// A script may store any number as a reason.
void CATAnalyser::reportWithOwnReason(size_t category) {
  report(category, makeNumberRecord(QEL_PT_REASON, 0, scores_[category].reason));
}

AbAnalyser::AbAnalyser(const SessionContext& session)
    : CategoryAnalyser(session, "ab analyser", /*shared=*/nullptr) {
  if (envRunner_.load(scripts(), kAbUrlScript) != QEL_OK) {
    log_.debug("%s : failed to load script\n", name());
  }
}

QEL_ERROR AbAnalyser::analyseEnvironment(std::string_view url) {
  if (const QEL_ERROR result = envRunner_.call(url, session_.storages, scores_); result != QEL_OK) {
    log_.debug("%s : failed to call script\n", name());
    return result;
  }
  if (!session_.host.result) return QEL_OK;

  log_.debug("%s : threshold %d\n", name(), assignThreshold_);
  forEachAssigned([&](size_t category) {
    log_.debug("%s : event %d %d\n", name(), category, scores_[category].weight);
    report(category, makeReasonRecord(QEL_REASON_BASES));
  });
  scores_.clear();
  return QEL_OK;
}

void AbAnalyser::resetHook() {
  reportNewCategories();
  envRunner_.reset();
  chunkRunner_.unload();
  dropFindings();
}

void AbAnalyser::reportNewCategories() {
  forEachAssigned([&](size_t category) {
    if (reported_.insert(category).second) report(category, makeReasonRecord(QEL_REASON_HEURISTIC));
  });
}

}  // namespace qel
