#include "pipeline/strategies/length_writer.h"

#include <charconv>
#include <cstdint>

#include "http/header_field.h"
#include "http/header_lines.h"

namespace qel {
namespace {

// Adds the growth to a declared length, and does not just count the body: a message that was cut
// short must not come out looking complete, and bytes after its end must not become part of it.
size_t grownLength(std::string_view declared, size_t receivedSize, size_t bodySize) {
  uint32_t length = 0;
  const bool isNumber = std::from_chars(declared.begin(), declared.end(), length).ec == std::errc();
  return isNumber && length + bodySize >= receivedSize ? length + bodySize - receivedSize
                                                       : bodySize;
}

// Writes `lengthFor` its old value into every Content-Length line, or adds one to the block's end.
template <class LengthFor>
std::string rewriteContentLength(std::string_view header, LengthFor lengthFor) {
  std::string rewritten;
  bool written = false;
  while (!header.empty()) {
    std::string_view line = takeLine(header);
    if (const auto value = fieldValue(line, kContentLength); value && !value->empty()) {
      const size_t valueAt = value->data() - line.data();
      rewritten.append(line, 0, valueAt) += std::to_string(lengthFor(*value));
      line.remove_prefix(valueAt + value->size());
      written = true;
    } else if (header.empty() && !written) {
      rewritten.append(kContentLength).append(": ") += std::to_string(lengthFor("")) + "\r\n";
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
  const bool isStale = length == DeclaredLength::kStale;
  const bool isResized = length == DeclaredLength::kMayChange && bodySize != received.bodySize();
  if (headerEnd.found() && (isStale || isResized)) {
    const auto lengthFor = [&](std::string_view declared) {
      return isStale ? bodySize : grownLength(declared, received.bodySize(), bodySize);
    };
    const std::string_view header = std::string_view(held_).substr(0, headerSize);
    held_.replace(0, headerSize, rewriteContentLength(header, lengthFor));
  }
  return held_;
}

}  // namespace qel
