#include "pipeline/strategies/length_writer.h"

#include "http/header_field.h"
#include "http/header_lines.h"

namespace qel {
namespace {

// Writes the length into every Content-Length line, or into a new one before the blank line.
std::string rewriteContentLength(std::string_view header, size_t length) {
  const std::string number = std::to_string(length);
  std::string rewritten;
  bool written = false;
  while (!header.empty()) {
    std::string_view line = takeLine(header);
    if (const auto value = fieldValue(line, kContentLength); value && !value->empty()) {
      const size_t valueAt = value->data() - line.data();
      rewritten.append(line, 0, valueAt) += number;
      line.remove_prefix(valueAt + value->size());
      written = true;
    } else if (header.empty() && !written) {
      rewritten.append(kContentLength).append(": ").append(number) += "\r\n";
    }
    rewritten += line;
  }
  return rewritten;
}

}  // namespace

std::string_view LengthWriter::feed(std::string_view bytes, DeclaredLength length,
                                    const ReceivedMessage& received, bool messageEnds) {
  if (done_ || (length == DeclaredLength::kHolds && held_.empty())) return bytes;
  held_ += bytes;
  if (length != DeclaredLength::kHolds && !messageEnds) return {};
  done_ = true;

  HeaderEnd headerEnd;
  const size_t headerSize = headerEnd.take(held_);
  const size_t bodySize = held_.size() - headerSize;
  // A body of the size that came in keeps its declaration, which may be about a body that is not
  // there at all, as in the answer to a HEAD request.
  const bool resized = length == DeclaredLength::kMayChange && bodySize != received.bodySize();
  if (headerEnd.found() && (resized || length == DeclaredLength::kStale)) {
    const std::string_view header = std::string_view(held_).substr(0, headerSize);
    held_.replace(0, headerSize, rewriteContentLength(header, bodySize));
  }
  return held_;
}

}  // namespace qel
