#include "pipeline/detectors/extendable_detector.h"

#include <utility>

#include "engine/buffers.h"
#include "pipeline/find_storage.h"

namespace qel {
namespace {

constexpr std::string_view kMainScript = "text/x-sn-main";
constexpr std::string_view kDetectorType = "detector";
constexpr std::string_view kAnalyserType = "analyser";

// Scripts that name each other in a circle must not hang the host.
constexpr int kLongestChain = 256;

}  // namespace

ExtendableDetector::ExtendableDetector(Logger log, const StorageList& storages,
                                       QEL_StorageType type, lua_State* shared)
    : QELDetector(log),
      scriptDB_(lastScripts(storages, type)),
      mainRunner_(name(), log, shared),
      chainRunner_(name(), log, shared) {}

QEL_ERROR ExtendableDetector::process(std::string_view chunk) {
  if (skipped_ || !pageType_.empty()) return QEL_OK;
  log_.debug("%s : size of chunk is [%d] bytes\n", name(), chunk.size());
  if (!hasScripts()) return QEL_NEED_MORE;

  if (!chunk.empty()) {
    collected_ += chunk;
    log_.debug("%s : size of collected chunks is [%d] bytes\n", name(), collected_.size());
  }
  // An answer to the URL alone stands for the first chunk too.
  if (mainRunner_.answer().empty() && ask(mainRunner_, kMainScript) != QEL_OK) return QEL_FAILED;
  if (mainRunner_.answer().empty()) return chunk.empty() ? QEL_SKIP : waitOrGiveUp();
  if (chunk.empty()) return QEL_NEED_MORE;
  const QEL_ERROR walked = followChain();
  return walked == QEL_NEED_MORE ? waitOrGiveUp() : walked;
}

QEL_ERROR ExtendableDetector::finish(std::string_view chunk) {
  process(chunk);
  return QEL_OK;
}

// A runner that is still loaded keeps its script. One that cannot load fails the call.
QEL_ERROR ExtendableDetector::ask(DetectorSE& runner, std::string_view script) {
  runner.load(scriptDB_, script);
  return runner.call(url_, collected_, streamKind_);
}

// Each wait costs the scripts another run over all that was collected, so it ends at the limit,
// whether the main script or a script of the chain is waiting.
QEL_ERROR ExtendableDetector::waitOrGiveUp() {
  if (collected_.size() < contentLimit_) return QEL_NEED_MORE;
  log_.debug("%s : skipping as chunks size has been exceeded\n", name());
  skipped_ = true;
  return QEL_OK;
}

QEL_ERROR ExtendableDetector::followChain() {
  std::string script = mainRunner_.answer();
  mainRunner_.unload();

  for (int step = 0; step < kLongestChain; ++step) {
    const ScriptRecord* record = nullptr;
    if (scriptDB_->getScriptInfo(script, record) != QEL_OK) {
      log_.error("%s : failed to find script [%s]\n", name(), script);
      return QEL_NEED_MORE;
    }
    if (record->type == kAnalyserType) {
      pageType_ = script;
      log_.debug("%s : page content type [%s]\n", name(), pageType_);
      return QEL_OK;
    }
    if (record->type != kDetectorType) {
      log_.debug("%s : script [%s] has wrong type [%s]\n", name(), script, record->type);
      return QEL_FAILED;
    }

    // A script that waits for more stays loaded, so the next walk takes up with it.
    if (ask(chainRunner_, script) != QEL_OK || chainRunner_.answer().empty()) return QEL_NEED_MORE;
    script = chainRunner_.answer();
    chainRunner_.unload();
  }
  return QEL_FAILED;
}

std::string ExtendableDetector::getCollected() { return std::exchange(collected_, {}); }

QEL_ERROR ExtendableDetector::reset() {
  streamKind_.clear();
  url_.clear();
  contentLimit_ = 0;
  release(collected_);
  pageType_.clear();
  skipped_ = false;
  mainRunner_.unload();
  chainRunner_.unload();
  return QEL_OK;
}

QEL_ERROR ExtendableDetector::setParam(const ParamRecord& record) {
  switch (record.id) {
    case PARAM_CONTENT_THRESHOLD: contentLimit_ = record.number; return QEL_OK;
    case PARAM_STREAM_KIND: streamKind_ = record.text; return QEL_OK;
    case PARAM_URL: url_ = record.text; return QEL_OK;
    default: return QEL_BAD_ARGUMENT;
  }
}

QEL_ERROR ExtendableDetector::getParam(ParamRecord& record) {
  if (record.id != PARAM_CONTENT_TYPE) return QEL_BAD_ARGUMENT;
  record.text = pageType_;
  return QEL_OK;
}

}  // namespace qel
