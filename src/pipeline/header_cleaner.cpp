/*
 * Holds a message back until its body begins, then gives out the held bytes behind the header and
 * passes later chunks through untouched.
 */
#include "pipeline/header_cleaner.h"

#include <new>

#include "engine/buffers.h"
#include "engine/stream_kind.h"

namespace qel {

QEL_ERROR HeaderCleaner::process(std::string_view in, std::string_view& out, bool last) {
  if (started_) {
    out = in;
    return QEL_OK;
  }

  std::optional<size_t> bodyStart;
  try {
    bodyStart = findBody(in);
  } catch (const std::bad_alloc&) {
    return QEL_NO_MEMORY;
  }
  started_ = bodyStart.has_value();
  if (!started_ && !last) {
    log_.debug("HeaderCleaner: body not started\n");
    return QEL_NEED_MORE;
  }
  out = std::string_view(held_).substr(bodyStart.value_or(0));
  return QEL_OK;
}

// Behind a start line, lines may end in a bare LF. Elsewhere two of those are just a page's text.
std::optional<size_t> HeaderCleaner::findBody(std::string_view in) {
  constexpr std::string_view kBlankLine = "\r\n\r\n";
  // Steps back three bytes, so that a blank line split between chunks is still found: with 10
  // bytes held, the search starts at 7.
  const size_t searched = held_.size() - std::min(held_.size(), kBlankLine.size() - 1);
  // This may throw, so it comes before headerEnd_ and headerSize_ count bytes that held_ might not
  // have.
  held_ += in;
  headerSize_ += headerEnd_.take(in);
  if (headerEnd_.found() && detectHttpKind(held_) != kStreamResponseBody) return headerSize_;

  const size_t blankLine = held_.find(kBlankLine, searched);
  if (blankLine == held_.npos) return std::nullopt;
  return blankLine + kBlankLine.size();
}

void HeaderCleaner::reset() {
  headerEnd_ = {};
  headerSize_ = 0;
  release(held_);
  started_ = false;
}

}  // namespace qel
