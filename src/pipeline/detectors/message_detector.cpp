/*
 * Cuts a message that arrives in arbitrary chunks into header lines and content. Until decided_ is
 * set, process and finish pass chunks to the derived class, which feeds them to collect; that
 * calls endLine for each finished header line, and endLine calls back into readHeaderLine. Between
 * chunks, lines_ keeps the unfinished line and its place in the stream.
 */
#include "pipeline/detectors/message_detector.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/ascii.h"
#include "engine/buffers.h"
#include "engine/charset_converter.h"
#include "http/header_field.h"
#include "pipeline/detectors/header_fields.h"

namespace qel {
namespace {

// 3000000000 becomes 2147483647 instead of wrapping to a negative number.
int32_t saturated(long long number) {
  return static_cast<int32_t>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
}

}  // namespace

QEL_ERROR MessageDetector::process(std::string_view chunk) {
  // This check comes first, so after a decision even an empty chunk gets QEL_OK.
  if (decided_) return QEL_OK;
  if (chunk.empty()) return QEL_BAD_ARGUMENT;
  decided_ = examine(chunk);
  return decided_ ? QEL_OK : QEL_NEED_MORE;
}

QEL_ERROR MessageDetector::finish(std::string_view chunk) {
  if (!decided_) examineLast(chunk);
  decided_ = true;
  return QEL_OK;
}

std::string MessageDetector::getCollected() {
  // The findings stay, but both buffers end up empty, so a second call returns an empty string.
  message_.header += message_.content;
  release(message_.content);
  return std::exchange(message_.header, {});
}

// Plain assignment would let the buffers keep their memory.
QEL_ERROR MessageDetector::reset() {
  // This also clears the default character set and the stream kind, so both have to be set again
  // after a reset.
  std::exchange(message_, {});
  std::exchange(lines_, {});
  decided_ = false;
  return QEL_OK;
}

QEL_ERROR MessageDetector::setParam(const ParamRecord& record) {
  switch (record.id) {
    case PARAM_DEFAULT_CHARSET: message_.defaultCharset = record.text; return QEL_OK;
    case PARAM_STREAM_KIND: message_.streamKind = record.text; return QEL_OK;
    default: return QEL_BAD_ARGUMENT;
  }
}

QEL_ERROR MessageDetector::getParam(ParamRecord& record) {
  const ContentLength length = message_.contentLength.value_or(ContentLength{});
  switch (record.id) {
    case PARAM_CONTENT_TYPE: record.text = message_.contentType; return QEL_OK;
    case PARAM_CHARSET: record.text = message_.charset; return QEL_OK;
    case PARAM_CONTENT_LENGTH: record.number = length.value; return QEL_OK;
    case PARAM_CONTENT_LENGTH_OFFSET: record.number = length.offset; return QEL_OK;
    default: return QEL_BAD_ARGUMENT;
  }
}

void MessageDetector::collect(std::string_view chunk) {
  // "A: b\r\n\r\nxy" gives the lines "A: b\r\n" and "\r\n"; the second ends the loop and leaves
  // "xy" for the content.
  while (!message_.headersComplete && !chunk.empty()) {
    const std::string_view piece = takeLine(chunk);
    message_.header += piece;
    lines_.unfinished += piece;
    if (piece.ends_with('\n')) endLine(lines_.unfinished);
  }
  message_.content += chunk;
}

void MessageDetector::setCharsetIfUsable(std::string_view name) {
  message_.charset = asciiLowered(name);
  if (isCharsetUsable(message_.charset)) return;
  // An empty name does not count as unusable. Once set, the flag outlasts a usable name that
  // follows.
  message_.namesUnusableCharset |= !name.empty();
  message_.charset.clear();
}

void MessageDetector::endLine(std::string_view line) {
  // Two bare line feeds do not end the block, nor does a "\r\n" that is the very first line.
  if (lines_.afterCrLf && line == "\r\n") {
    message_.headersComplete = true;
    log_.debug("%s : detected the beginning of content data\n", name());
  } else {
    readHeaderLine(line);
    if (!message_.contentLength) parseContentLength(line);
  }
  lines_.afterCrLf = line.ends_with("\r\n");
  // Moved on only now, because parseContentLength needs the offset at which this line starts.
  lines_.offset += line.size();
  // `line` views this buffer, so clearing it has to come last.
  lines_.unfinished.clear();
}

void MessageDetector::parseContentLength(std::string_view line) {
  const auto digits = scanContentLength(line);
  if (!digits) return;
  constexpr int kDecimal = 10;
  // The digits are a view into `line`: when they start 16 bytes into a line at offset 20, their
  // offset is 36. The copy gives strtoll the terminating null it needs.
  const ContentLength length = {
      .value = saturated(std::strtoll(std::string(*digits).c_str(), nullptr, kDecimal)),
      .offset = saturated(lines_.offset + (digits->data() - line.data()))};
  message_.contentLength = length;
  log_.debug("%s : content length [%d] value offset [%d]\n", name(), length.value, length.offset);
}

}  // namespace qel
