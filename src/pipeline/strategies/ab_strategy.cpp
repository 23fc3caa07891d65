#include "pipeline/strategies/ab_strategy.h"

#include "pipeline/analysers/analyser_factory.h"

namespace qel {
namespace {

// Mark the end of a chunk and the end of a page in the log.
constexpr int kChunkEndCode = 368;
constexpr int kPageEndCode = 371;

}  // namespace

AbStrategy::AbStrategy(const SessionContext& session)
    : ExtendableStrategy(session, "AB strategy", /*acceptedTypes=*/{}) {
  addScripted(QEL_STORAGE_CAT_SCRIPTS, nullptr, Factory::createAnalyser(session, nullptr, "ab"));
}

void AbStrategy::beginPage(const char* url) {
  ExtendableStrategy::beginPage(url);
  foundUrl_.clear();
}

QEL_ERROR AbStrategy::analyse(const char* url, AnalysisMode mode, std::string_view data,
                              ChunkPhase phase) {
  log_.debug("%s: analysis\n", name_);
  if (!url) {
    contentAnalysis(data, phase);
    return QEL_OK;
  }

  const QEL_ERROR result = environmentalAnalysis(url);
  // Content follows a URL only after its script has failed. It is not read, but it must not be
  // lost.
  if (mode == AnalysisMode::kContent && admit(data, phase)) {
    page_.skipAll = true;
    finishChunk(data, phase);
  }
  return result;
}

void AbStrategy::contentAnalysis(std::string_view data, ChunkPhase phase) {
  log_.debug("%s : content analysis on provided chunk\n", name_);
  if (!admit(data, phase)) return;

  const bool wasSkipping = page_.skipAll;
  if (wasSkipping) {
    log_.debug("%s : skipping all chunks\n", name_);
  } else if (page_.streamKind.empty()) {
    firstChunk(data);
  }
  if (!page_.skipAll) findRequestUrl(data, phase);

  // The URL is analysed after each chunk from the one that completes it, but the page's end resets
  // the analyser: the last chunk counts only if it is that one, and then the analysis goes first.
  const bool last = phase == CHUNK_LAST;
  if (last && !wasSkipping && !foundUrl_.empty()) environmentalAnalysis(foundUrl_);
  finishChunk(data, phase);
  if (!last && !foundUrl_.empty()) environmentalAnalysis(foundUrl_);
}

void AbStrategy::firstChunk(std::string_view data) {
  log_.debug("%s : first chunk\n", name_);
  detectStreamKind(data);
  if (isRequest(page_.streamKind)) {
    prepareForRequest(httpDetector_);
    analyser().restart();
  } else {
    log_.debug("%s : no url\n", name_);
    page_.skipAll = true;
  }
}

void AbStrategy::findRequestUrl(std::string_view data, ChunkPhase phase) {
  log_.debug("%s : after last chunk\n", name_);
  phase == CHUNK_LAST ? httpDetector_.finish(data) : httpDetector_.process(data);
  foundUrl_ = httpDetector_.param(PARAM_URL).text;
  log_.debug("%s : found url: [%s]\n", name_, foundUrl_);
  // Only a URL ends the search: until then every chunk goes to the detector.
  page_.skipAll = !foundUrl_.empty();
}

void AbStrategy::finishChunk(std::string_view data, ChunkPhase phase) {
  log_.debug("%s : [%d]\n", name_, kChunkEndCode);
  if (phase == CHUNK_LAST) log_.debug("%s : [%d]\n", name_, kPageEndCode);
  passOn(QEL_OK, data, phase);
}

}  // namespace qel
