/*
 * Takes a request's content type and character set from its header lines while the chunks still
 * arrive. Each chunk goes through examine to collect, which calls readHeaderLine for the lines it
 * completes, and isDone then looks at the findings. typeSource_ remembers which kind of line gave
 * the present type, so that a later line replaces it only when its kind ranks higher.
 */
#include "pipeline/detectors/http_methods_detector.h"

#include <utility>

#include "engine/ascii.h"
#include "engine/stream_kind.h"
#include "pipeline/detectors/header_fields.h"

namespace qel {

QEL_ERROR HTTPMethodsDetector::reset() {
  typeSource_ = TypeSource::kNone;
  return MessageDetector::reset();
}

bool HTTPMethodsDetector::examine(std::string_view chunk) {
  if (message_.headersComplete) {
    log_.debug("%s : size of collected content chunks is [%d] bytes\n", name(),
               message_.content.size() + chunk.size());
  } else {
    log_.debug("%s : size of collected chunks is [%d] bytes\n", name(),
               message_.header.size() + chunk.size());
  }
  collect(chunk);
  return isDone();
}

void HTTPMethodsDetector::examineLast(std::string_view chunk) {
  if (!chunk.empty()) examine(chunk);
}

void HTTPMethodsDetector::readHeaderLine(std::string_view line) {
  if (typeSource_ == TypeSource::kPlain) return;
  if (const auto media = scanContentType(line)) {
    // This has to come before setContentType, which puts in the default when the set is still
    // empty.
    if (media->charset) setCharsetIfUsable(*media->charset);
    setContentType(TypeSource::kPlain, media->type);
  } else if (typeSource_ == TypeSource::kNone) {
    if (const auto type = scanMultipartType(line)) setContentType(TypeSource::kMultipart, *type);
  }
}

void HTTPMethodsDetector::setContentType(TypeSource source, std::string_view type) {
  typeSource_ = source;
  message_.contentType = asciiLowered(type);
  // An empty type brings the default even when the line named a usable set.
  if (message_.contentType.empty() || message_.charset.empty()) {
    message_.charset = message_.defaultCharset;
    log_.debug("%s : content type [%s] default charset [%s]\n", name(), message_.contentType,
               message_.charset);
  } else {
    log_.debug("%s : content type [%s] charset [%s]\n", name(), message_.contentType,
               message_.charset);
  }
}

bool HTTPMethodsDetector::isDone() const {
  // Without a type from the header this stays false, and finish decides instead.
  if (message_.contentType.empty() || message_.charset.empty()) return false;
  const auto& length = message_.contentLength;
  if (message_.streamKind != kStreamPostRequest) return length || message_.headersComplete;
  // A length of 12 with 5 bytes of content asks for more, and decides at exactly 12.
  return length && std::cmp_equal(length->value, message_.content.size());
}

}  // namespace qel
