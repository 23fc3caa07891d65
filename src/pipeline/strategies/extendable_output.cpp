// The way out of the scripted pipeline: from the analyser to the host's data callback.

#include <utility>

#include "pipeline/strategies/extendable_strategy.h"

namespace qel {

// The first choice stands.
void ExtendableStrategy::chooseRoute(Route route) {
  if (page_.route != Route::kHeld) return;
  page_.route = route;
  page_.received.stopHolding();
}

// A page that is being rewritten stays with the converters even when nobody reads it any more:
// they may hold half a character, or a shift state.
QEL_ERROR ExtendableStrategy::passOn(QEL_ERROR code, std::string_view data, ChunkPhase phase) {
  if (page_.route == Route::kHeld) {
    chooseRoute(Route::kAsReceived);
    data = page_.received.held();
  } else if (page_.route == Route::kRewritten) {
    std::string_view text;
    charsetIn(data, text, phase);
    data = charsetOut(text, phase == CHUNK_LAST);
  }
  return finishChunk(code, data, phase);
}

// A component keeps the chunk for now. That need not delay a page which goes out as it came.
QEL_ERROR ExtendableStrategy::holdBack(QEL_ERROR code, std::string_view data, ChunkPhase phase) {
  return page_.route == Route::kAsReceived ? finishChunk(code, data, phase) : code;
}

QEL_ERROR ExtendableStrategy::rewrite(QEL_ERROR analysed, std::string_view text, ChunkPhase phase) {
  // Neither a failed call nor one whose page the host has waved through gets its replacements.
  if (analysed != QEL_OK || page_.skipAll) records_.clear();

  std::string_view substituted;
  const QEL_ERROR flushed = substitute(text, substituted, phase == CHUNK_LAST || page_.skipAll);
  page_.rewrittenToEnd = flushed == QEL_OK && hasWholeRequest();
  const std::string_view bytes =
      charsetOut(substituted, phase == CHUNK_LAST || page_.rewrittenToEnd);
  return finishChunk(analysed != QEL_OK ? analysed : flushed, bytes, phase);
}

// The sender of a request waits for its answer, so the request must not wait for the last call.
bool ExtendableStrategy::hasWholeRequest() {
  return page_.streamKind == kStreamPostRequest && !decodedBody_ &&
         std::cmp_equal(page_.received.bodySize(),
                        methodsDetector_.param(PARAM_CONTENT_LENGTH).number);
}

QEL_ERROR ExtendableStrategy::substitute(std::string_view text, std::string_view& out,
                                         bool flushAll) {
  substitution_.setText(PARAM_STREAM_KIND, page_.streamKind);
  substitution_.setParam(analyser().param(PARAM_FLUSH));
  substitution_.setParam({.id = PARAM_SUBSTITUTIONS, .list = std::exchange(records_, {})});
  return substitution_.feed(text, out, flushAll);
}

// Cannot fail: the same character set has just served the other way.
std::string_view ExtendableStrategy::charsetOut(std::string_view text, bool last) {
  charsetOut_.setText(PARAM_TARGET_CHARSET, *page_.charset);
  charsetOut_.setText(PARAM_SOURCE_CHARSET, kUtf8);
  std::string_view bytes;
  charsetOut_.feed(text, bytes, last);
  return bytes;
}

DeclaredLength ExtendableStrategy::declaredLength() const {
  const qel_options& options = session_.options;
  if (options.m_clean_headers) return DeclaredLength::kHolds;

  // The input filter sees to the length of a response that it decodes, but not of a request.
  if (page_.received.isRequest() && !options.m_skip_input_filter) {
    if (!page_.received.headerComplete()) return DeclaredLength::kUndecided;
    if (decodedBody_) return DeclaredLength::kStale;
  }
  const bool getsChunked = options.m_post_filter && page_.head.isChunkable;
  const bool inDoubt =
      page_.route == Route::kRewritten && page_.head.hasContentLength && !getsChunked;
  return inDoubt ? DeclaredLength::kMayChange : DeclaredLength::kHolds;
}

// Hands `bytes` to the host, even none, and answers `code`.
QEL_ERROR ExtendableStrategy::finishChunk(QEL_ERROR code, std::string_view bytes,
                                          ChunkPhase phase) {
  const HostCallbacks& host = session_.host;
  if (transforming_ && host.data) {
    bytes = page_.lengthWriter.feed(bytes, declaredLength(), page_.received,
                                    phase == CHUNK_LAST || page_.rewrittenToEnd);
    std::string_view framed;
    const QEL_ERROR framing = postProcess(bytes, framed, phase);
    if (framing == QEL_OK || framing == QEL_NEED_MORE) {
      bytes = framed;
    } else if (framing != QEL_SKIP &&
               (code == QEL_OK || code == QEL_NEED_MORE || code == QEL_SKIP)) {
      code = framing;  // the chunk goes on as it is, which the host must know
    }
    host.data(host.context, bytes.empty() ? "" : bytes.data(), bytes.size());
  }

  if (phase == CHUNK_LAST) {
    skipped_ = false;
    forgetPage();
  }
  if (phase == CHUNK_LAST || phase == CHUNK_URL_ONLY) resetPipeline();
  return code;
}

}  // namespace qel
