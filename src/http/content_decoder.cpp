#include "http/content_decoder.h"

namespace qel {

QEL_ERROR ContentDecoder::logInflateError(const char* message) const {
  if (message) {
    m_log.trace("[CE decompressor]: Error while processing content unencoding: %s\n", message);
  } else {
    m_log.trace(
        "[CE decompressor]: Error while processing content unencoding: "
        "Unknown failure within decompression software.\n");
  }
  return QEL_DECODE_FAILED;
}

}  // namespace qel
