#include "pipeline/strategies/strategy.h"

#include <new>

#include "engine/buffers.h"
#include "http/http_filter.h"

namespace qel {
namespace {

bool succeeded(QEL_ERROR result) { return result == QEL_OK || result == QEL_NEED_MORE; }

}  // namespace

QELAnalysisStrategy::QELAnalysisStrategy(const SessionContext& session, const char* name)
    : session_(session), log_(session.engine.m_log), name_(name), headerCleaner_(log_) {
  log_.debug("Base constructor for Strategy %s\n", name_);
}

QELAnalysisStrategy::~QELAnalysisStrategy() {
  log_.debug("Base destructor for strategy %s\n", name_);
}

void QELAnalysisStrategy::beginPage(const char*) {
  skipped_ = false;
  decodedBody_ = false;
  postFilter_.reset();
  release(lastOutput_);
  headerCleaner_.reset();
}

void QELAnalysisStrategy::restartComponents() {
  for (auto& [name, transformer] : transformers_) transformer->init();
  for (auto& [name, analyser] : analysers_) analyser->restart();
}

void QELAnalysisStrategy::resetComponents() {
  for (auto& [name, analyser] : analysers_) analyser->reset();
  for (auto& [name, detector] : detectors_) detector->reset();
  for (auto& [name, transformer] : transformers_) transformer->reset();
}

void QELAnalysisStrategy::deleteComponents() {
  analysers_.clear();
  detectors_.clear();
  transformers_.clear();
}

QEL_ERROR QELAnalysisStrategy::postProcess(std::string_view data, std::string_view& out,
                                           ChunkPhase phase) {
  out = {};
  if (session_.options.m_clean_headers) return cleanHeaders(data, out, phase);
  if (session_.options.m_post_filter) return runPostFilter(data, out, phase);
  return QEL_SKIP;
}

QEL_ERROR QELAnalysisStrategy::cleanHeaders(std::string_view data, std::string_view& out,
                                            ChunkPhase phase) {
  log_.debug("Post processing: cleaning headers\n");
  if (phase == CHUNK_URL_ONLY) return QEL_NOT_APPLICABLE;
  if (hasNothingToProcess(data, phase)) return QEL_SKIP;
  return checkFiltered(headerCleaner_.process(data, out, phase == CHUNK_LAST), phase);
}

QEL_ERROR QELAnalysisStrategy::runPostFilter(std::string_view data, std::string_view& out,
                                             ChunkPhase phase) {
  if (phase == CHUNK_URL_ONLY) return QEL_NOT_APPLICABLE;
  if (hasNothingToProcess(data, phase)) return QEL_SKIP;
  if (!postFilter_) postFilter_ = HttpFilterInit(log_);
  if (!postFilter_) return QEL_FAILED;

  QEL_ERROR result = checkFiltered(HttpFilterPostProcess(*postFilter_, data, out), phase);
  if (phase != CHUNK_LAST) return result;
  if (succeeded(result)) result = keepLastOutput(out, !data.empty(), result);
  postFilter_.reset();
  if (!succeeded(result)) out = {};
  return result;
}

// Copies what the post-filter made of the last chunk out of it, before it goes, and adds the end of
// the message when the chunk had bytes. A message without its end is one whose framing failed.
QEL_ERROR QELAnalysisStrategy::keepLastOutput(std::string_view& out, bool addsEnd,
                                              QEL_ERROR result) {
  try {
    lastOutput_ = out;
    if (addsEnd) {
      if (!succeeded(HttpFilterPostProcess(*postFilter_, {}, out))) {
        log_.debug("Failed to process last chunk\n");
        return QEL_FAILED;
      }
      lastOutput_ += out;
    }
  } catch (const std::bad_alloc&) {
    return QEL_NO_MEMORY;
  }
  out = lastOutput_;
  return result;
}

// To the filters an empty chunk means the end of the message.
bool QELAnalysisStrategy::hasNothingToProcess(std::string_view data, ChunkPhase phase) const {
  if (!data.empty() || phase == CHUNK_LAST) return false;
  log_.debug("Empty and not last input for post processing.. skip\n");
  return true;
}

// The filters fail only for lack of memory.
QEL_ERROR QELAnalysisStrategy::checkFiltered(QEL_ERROR result, ChunkPhase phase) const {
  if (phase == CHUNK_LAST) {
    log_.debug("Post filter returns [%d] for last chunk\n", result);
    if (!succeeded(result)) log_.debug("Failed to process last chunk\n");
  } else {
    log_.debug("Post filter returns [%d] for chunk\n", result);
    if (!succeeded(result)) log_.debug("Failed to process chunk\n");
  }
  return succeeded(result) ? result : QEL_FAILED;
}

}  // namespace qel
