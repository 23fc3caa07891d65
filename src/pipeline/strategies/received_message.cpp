#include "pipeline/strategies/received_message.h"

#include "engine/buffers.h"
#include "engine/stream_kind.h"
#include "http/header_field.h"
#include "http/header_lines.h"
#include "http/start_line.h"

namespace qel {
namespace {

bool isInterimOrPartial(std::string_view statusLine) {
  const std::string_view status = statusLine.substr(statusLine.find(' ') + 1);
  return status.starts_with('1') || status.starts_with("206");
}

bool namesCoding(std::string_view line, std::string_view field) {
  const auto coding = fieldValue(line, field);
  return coding && !coding->empty() && !equalsNoCase(*coding, "identity");
}

}  // namespace

void ReceivedMessage::add(std::string_view chunk) {
  if (headerSize_ == 0) isRequest_ = qel::isRequest(detectHttpKind(chunk));
  const size_t headerBytes = headerEnd_.take(chunk);
  headerSize_ += headerBytes;
  bodySize_ += chunk.size() - headerBytes;
  if (holding_) {
    held_ += chunk;
  } else {
    release(held_);
  }
}

// Blank lines may come before it.
bool ReceivedMessage::hasStartLine() const {
  constexpr std::string_view kProtocol = "HTTP/";
  std::string_view rest = trimmed(held());
  const std::string_view line = trimmed(takeLine(rest));
  return startsWithNoCase(line, kProtocol) ||
         startsWithNoCase(line.substr(line.rfind(' ') + 1), kProtocol);
}

MessageHead ReceivedMessage::readHead() const {
  std::string_view header = heldHeader();
  const std::string_view startLine = takeLine(header);
  const StartLine start = HttpFilterCheckStartLine(startLine, Logger());

  MessageHead head;
  head.isOpaque = start.isResponse() && isInterimOrPartial(startLine);
  head.isChunkable = start.m_message_kind == MessageKind::kResponse11 && !start.m_skip;
  while (!header.empty()) {
    const std::string_view line = takeLine(header);
    head.isOpaque |= namesCoding(line, kTransferEncoding) || namesCoding(line, kContentEncoding);
    head.hasContentLength |= fieldValue(line, kContentLength).has_value();
  }
  return head;
}

}  // namespace qel
