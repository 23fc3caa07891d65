// The way in: from a chunk to the analyser. extendable_output.cpp has the way out.

#include "pipeline/strategies/extendable_strategy.h"

#include <stdexcept>
#include <utility>

#include "pipeline/detectors/http_detector.h"
#include "pipeline/detectors/http_methods_detector.h"
#include "pipeline/transformers/substitution_transformer.h"

namespace qel {

ExtendableStrategy::ExtendableStrategy(const SessionContext& session, const char* name,
                                       AcceptedContentTypes acceptedTypes)
    : QELAnalysisStrategy(session, name),
      httpDetector_(*addDetector("http", std::make_unique<HTTPDetector>(log_))),
      acceptedTypes_(acceptedTypes),
      methodsDetector_(*addDetector("http_methods", std::make_unique<HTTPMethodsDetector>(log_))),
      charsetIn_(*addTransformer("charset_in",
                                 std::make_unique<CharsetTransformer>(log_, StrayBytes::kEscape))),
      substitution_(*addTransformer("substitution", std::make_unique<SubstitutionTransformer>())),
      charsetOut_(*addTransformer(
          "charset_out", std::make_unique<CharsetTransformer>(log_, StrayBytes::kRestore))),
      logHolder_{log_} {}

lua_State* ExtendableStrategy::shareScriptState(const ScriptLookup* scripts) {
  if (scripts && createScriptState(sharedState_, logHolder_, scripts, /*pooled=*/false) != QEL_OK) {
    throw std::bad_alloc();
  }
  return sharedState_.get();
}

void ExtendableStrategy::addScripted(QEL_StorageType type, lua_State* shared,
                                     std::unique_ptr<QELAnalyser> analyser) {
  pageDetector_ = addDetector(
      "extendable", std::make_unique<ExtendableDetector>(log_, session_.storages, type, shared));
  analyser_ = addAnalyser("analyser", std::move(analyser));
}

void ExtendableStrategy::beginPage(const char* url) {
  QELAnalysisStrategy::beginPage(url);
  analyser().dropFindings();
  if (componentsInUse_) resetPipeline();
  forgetPage();
  if (url) page_.url = url;
}

QEL_ERROR ExtendableStrategy::environmentalAnalysis(std::string_view url) {
  log_.debug("Strategy %s: environmental analysis\n", name_);
  if (analyser().setNumber(PARAM_ASSIGN_THRESHOLD, session_.options.m_assign_threshold) != QEL_OK) {
    log_.debug("%s : failed to set ext analyser wmc [%d]\n", name_, PARAM_ASSIGN_THRESHOLD);
    return QEL_FAILED;
  }
  return analyser().analyseEnvironment(url);
}

QEL_ERROR ExtendableStrategy::contentAnalysis(std::string_view data, ChunkPhase phase) {
  log_.debug("%s : content analysis on provided chunk\n", name_);
  if (!admit(data, phase)) return QEL_NEED_MORE;
  if (page_.skipAll) {
    log_.debug("%s : skipping all chunks\n", name_);
    return passOn(QEL_SKIP, data, phase);
  }
  if (phase == CHUNK_URL_ONLY) return urlAnalysis();

  // A page without content has no first chunk but its last.
  if (page_.streamKind.empty() && !firstChunk(data)) return passOn(QEL_SKIP, data, phase);
  if (page_.charset) return analyseChunk(data, data, phase);

  const QEL_ERROR detected = runDetector(data, phase);
  if (detected == QEL_SKIP) return passOn(QEL_SKIP, data, phase);
  return detected == QEL_OK ? analyseChunk(data, page_.received.held(), phase) : detected;
}

bool ExtendableStrategy::admit(std::string_view data, ChunkPhase phase) {
  if (data.empty() && phase != CHUNK_URL_ONLY && phase != CHUNK_LAST) return false;
  componentsInUse_ = true;
  records_.clear();
  page_.received.add(data);
  return true;
}

// When the scripts want the page, the detector keeps their answer for its first chunk.
QEL_ERROR ExtendableStrategy::urlAnalysis() {
  const QEL_ERROR result = runExtendableDetector({}, CHUNK_URL_ONLY);
  if (result == QEL_NEED_MORE) return result;
  skipped_ = result == QEL_SKIP;
  return finishChunk(result, {}, CHUNK_URL_ONLY);
}

void ExtendableStrategy::detectStreamKind(std::string_view firstChunk) {
  page_.streamKind = detectHttpKind(firstChunk);
  log_.debug("%s : get mime type [%s]\n", name_, page_.streamKind);
}

// Prepares the components. False for a kind of stream that is not analysed.
bool ExtendableStrategy::firstChunk(std::string_view data) {
  detectStreamKind(data);
  const StreamKind kind = page_.streamKind;
  if (isResponse(kind)) {
    httpDetector_.init();
    setResponseDefaults(httpDetector_);
    if (kind == kStreamResponse10) httpDetector_.setText(PARAM_STREAM_KIND, kind);
  } else if (kind == kStreamPostRequest) {
    prepareForRequest(methodsDetector_);
  } else {
    log_.debug("%s : cannot analyse current mime type [%s]\n", name_, kind);
    page_.skipAll = true;
    return false;
  }

  pageDetector_->setNumber(PARAM_CONTENT_THRESHOLD, static_cast<int>(contentLimit()));
  restartComponents();
  page_.awaitsHeader = kind != kStreamResponseBody;
  if (page_.awaitsHeader) {
    charsetIn_.expectHeader();
    charsetOut_.expectHeader();
  }
  return true;
}

void ExtendableStrategy::prepareForRequest(QELDetector& detector) {
  detector.init();
  detector.setText(PARAM_DEFAULT_CHARSET, kUtf8);
  detector.setText(PARAM_STREAM_KIND, page_.streamKind);
}

// `data` is the chunk as received; `unseen` is all that has not been converted yet.
QEL_ERROR ExtendableStrategy::analyseChunk(std::string_view data, std::string_view unseen,
                                           ChunkPhase phase) {
  std::string_view text;
  if (charsetIn(unseen, text, phase) != QEL_OK) {
    log_.debug("%s : charset transformation failed\n", name_);
    return passOn(QEL_FAILED, data, phase);
  }
  // The chunk has only begun a character.
  if (text.empty() && phase != CHUNK_LAST) return holdBack(QEL_NEED_MORE, data, phase);

  const QEL_ERROR chosen = runExtendableDetector(text, phase);
  if (chosen == QEL_OK) return analyseText(data, text, phase);
  if (chosen == QEL_FAILED) return finishChunk(QEL_FAILED, {}, phase);
  return pageDetector_->hasScripts() ? holdBack(chosen, data, phase) : passOn(chosen, data, phase);
}

// The detector scripts have had their say.
QEL_ERROR ExtendableStrategy::analyseText(std::string_view data, std::string_view text,
                                          ChunkPhase phase) {
  const std::string collected = pageDetector_->getCollected();
  if (!collected.empty()) text = collected;

  const std::string pageType = pageDetector_->param(PARAM_CONTENT_TYPE).text;
  if (pageType.empty()) {
    page_.skipAll = true;
    return passOn(QEL_OK, data, phase);
  }
  if (!prepareAnalyser(pageType)) return passOn(QEL_FAILED, data, phase);

  const QEL_ERROR analysed = runAnalyser(text, phase);
  if (transforming_ && !page_.skipAll && !page_.head.isOpaque) chooseRoute(Route::kRewritten);
  return page_.route == Route::kRewritten ? rewrite(analysed, text, phase)
                                          : passOn(analysed, data, phase);
}

MessageDetector& ExtendableStrategy::streamDetector() {
  return page_.streamKind == kStreamPostRequest ? methodsDetector_ : httpDetector_;
}

// QEL_SKIP for a content type that the strategy does not accept.
QEL_ERROR ExtendableStrategy::runDetector(std::string_view data, ChunkPhase phase) {
  MessageDetector& detector = streamDetector();
  const bool last = phase == CHUNK_LAST;

  // Waits for the whole header block: its last line may say that the body is not text after all.
  // The block mostly decides alone, and then the detector need not collect a copy of the body.
  if (page_.awaitsHeader) {
    if (!page_.received.headerComplete() && !last) return QEL_NEED_MORE;
    // Only its end tells that a decoded request is whole: its declared length is another body's.
    if (page_.streamKind == kStreamPostRequest && decodedBody_ && !last) return QEL_NEED_MORE;
    page_.awaitsHeader = false;
    page_.head = page_.received.readHead();
    data = page_.received.heldBody();
    const QEL_ERROR result = detector.process(page_.received.heldHeader());
    if (result != QEL_OK && data.empty() && !last) return result;
  }
  const QEL_ERROR result = last ? detector.finish(data) : detector.process(data);
  if (result != QEL_OK) return result;

  return adoptFindings(detector, last);
}

QEL_ERROR ExtendableStrategy::adoptFindings(MessageDetector& detector, bool last) {
  detector.getCollected();  // the page still holds the same bytes
  page_.skipAll = isRejectedContentType(acceptedTypes_, detector.param(PARAM_CONTENT_TYPE).text);
  if (page_.skipAll) return QEL_SKIP;

  // A message of a kind that is not known here is read like a bare page, but has framing to keep.
  if (page_.streamKind == kStreamResponseBody) page_.head.isOpaque = page_.received.hasStartLine();
  page_.head.isOpaque |= detector.namesUnusableCharset();
  page_.charset = withByteOrder(detector.param(PARAM_CHARSET).text, page_.received.heldBody(),
                                last || hasWholeRequest());
  return page_.charset ? QEL_OK : QEL_NEED_MORE;
}

QEL_ERROR ExtendableStrategy::charsetIn(std::string_view data, std::string_view& text,
                                        ChunkPhase phase) {
  charsetIn_.setText(PARAM_SOURCE_CHARSET, *page_.charset);
  charsetIn_.setText(PARAM_TARGET_CHARSET, kUtf8);
  return charsetIn_.feed(data, text, phase == CHUNK_LAST || hasWholeRequest());
}

QEL_ERROR ExtendableStrategy::runExtendableDetector(std::string_view text, ChunkPhase phase) {
  pageDetector_->setText(PARAM_STREAM_KIND, page_.streamKind);
  pageDetector_->setText(PARAM_URL, page_.url);
  return phase == CHUNK_LAST ? pageDetector_->finish(text) : pageDetector_->process(text);
}

// False when the page type's script does not load.
bool ExtendableStrategy::prepareAnalyser(const std::string& pageType) {
  if (page_.streamKind == kStreamResponse10 || page_.streamKind == kStreamPostRequest) {
    // A request that came in chunks has declared no length, but it has one by now.
    const int length = decodedBody_ ? static_cast<int>(page_.received.bodySize())
                                    : streamDetector().param(PARAM_CONTENT_LENGTH).number;
    analyser().setNumber(PARAM_CONTENT_LENGTH, length);
  }
  analyser().setText(PARAM_STREAM_KIND, page_.streamKind);
  if (analyser().setText(PARAM_SCRIPT_NAME, pageType) != QEL_OK) {
    log_.debug("%s : failed to set analyser wmc [%d]\n", name_, PARAM_SCRIPT_NAME);
    return false;
  }
  configureAnalyser();
  return true;
}

QEL_ERROR ExtendableStrategy::runAnalyser(std::string_view text, ChunkPhase phase) {
  try {
    const QEL_ERROR result = analyser().analyseScripted(text, records_, phase);
    page_.skipAll = analyser().param(PARAM_SKIP_CHUNKS).flag;
    return result;
  } catch (const std::exception& exception) {
    log_.error("Got high level exception: %s\n", exception.what());
    // Without memory the analyser may have missed the text, and the page cannot go on.
    if (dynamic_cast<const std::bad_alloc*>(&exception)) throw;
    return QEL_FAILED;
  }
}

// Plain assignment would let the old page's buffers keep their memory.
void ExtendableStrategy::forgetPage() { std::exchange(page_, {}); }

void ExtendableStrategy::resetPipeline() {
  resetComponents();
  records_.clear();
  componentsInUse_ = false;
}

}  // namespace qel
