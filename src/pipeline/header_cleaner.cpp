#include "pipeline/header_cleaner.h"

#include "engine/buffers.h"

namespace qel {

QEL_ERROR HeaderCleaner::process(std::string_view in, std::string_view& out, bool last) {
  if (started_) {
    out = in;
    return QEL_OK;
  }

  constexpr std::string_view kBlankLine = "\r\n\r\n";
  const size_t searched = held_.size() - std::min(held_.size(), kBlankLine.size() - 1);
  held_.append(in);
  const size_t blankLine = held_.find(kBlankLine, searched);
  started_ = blankLine != held_.npos;
  if (!started_ && !last) {
    log_.debug("HeaderCleaner: body not started\n");
    return QEL_NEED_MORE;
  }
  out = std::string_view(held_).substr(started_ ? blankLine + kBlankLine.size() : 0);
  return QEL_OK;
}

void HeaderCleaner::reset() {
  release(held_);
  started_ = false;
}

}  // namespace qel
