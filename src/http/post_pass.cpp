#include <charconv>
#include <iterator>

#include "http/header_field.h"
#include "http/header_lines.h"
#include "http/log_site.h"
#include "http/passes.h"

namespace qel {
namespace {

constexpr std::string_view kChunkedLine = "Transfer-Encoding: chunked\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kHexadecimal = 16;

bool getsChunked(const HttpFilterState& state) {
  return state.m_start.m_message_kind == MessageKind::kResponse11 && !state.m_start.m_skip &&
         state.m_transfer_encoding == TransferEncoding::kIdentity;
}

bool dropsLine(HttpFilterState& state, std::string_view line) {
  const auto coding = fieldValue(line, kTransferEncoding);
  if (coding && !equalsNoCase(*coding, "identity")) keepTransferEncoding(state);
  if (HttpFilterCheckContentLength(state, line)) return true;
  // A repeated length would contradict the chunks.
  if (getsChunked(state) && fieldValue(line, kContentLength)) return true;
  return HttpFilterCheckTrailer(state, line);
}

void endBlock(HttpFilterState& state, std::string_view blankLine) {
  const Logger& log = state.m_log;
  const MessageKind kind = state.m_start.m_message_kind;
  log.trace("POST filter: end of headers detected\n");
  if (kind == MessageKind::kRequest && !state.m_start.m_skip) {
    log.trace("HttpFilter: request detected, code [%d]\n", LogSite::kPostRequest);
  }

  if (!state.m_start.isResponse()) {
    log.trace("HttpFilter: http request detected, code [%d]\n", LogSite::kPostNoResponse);
  } else if (getsChunked(state)) {
    state.m_output.append(kChunkedLine);
    log.trace("HttpFilter: http/1.1 response detected, code [%d], lhs=%d\n",
              LogSite::kPostChunkedResponse, kChunkedLine.size() + blankLine.size());
  } else if (kind != MessageKind::kResponse11 && !state.m_content_length_line.empty()) {
    state.m_output.append(state.m_content_length_line);
    log.trace("HttpFilter: use content-length header for HTTP/1.0 response\n");
  }
}

QEL_ERROR HttpFilterPostParseHeaders(HttpFilterState& state, std::string_view& data) {
  const bool atEnd = data.empty();
  const QEL_ERROR code = readHeaderLines(state, data, {dropsLine, endBlock});
  if (code == QEL_NEED_MORE) {
    state.m_log.trace("HttpFilter: pass header, code [%d], size [%d]\n", LogSite::kPostLineOpen,
                      state.m_line.size());
  }
  if (atEnd) releaseOpenLine(state);
  return code;
}

// Without data this is the last chunk.
void appendChunk(ByteBuffer& output, std::string_view data) {
  char digits[2 * sizeof(size_t)];
  const char* end = std::to_chars(digits, std::end(digits), data.size(), kHexadecimal).ptr;
  output.append({digits, static_cast<size_t>(end - digits)});
  output.append(kLineEnd);
  output.append(data);
  output.append(kLineEnd);
}

}  // namespace

QEL_ERROR runPostPass(HttpFilterState& state, std::string_view chunk, std::string_view& out) {
  std::string_view body = chunk;
  QEL_ERROR code = QEL_OK;

  if (!state.m_headers_done) {
    code = allocating(
        state.m_log, [&] { return HttpFilterPostParseHeaders(state, body); },
        "HttpFilter: failed to process header, code [%d]\n", LogSite::kPostHeaderNoMemory);
  }

  constexpr LogFormat<LogNumber> kNoMemory = "HttpFilter: failed to pass out data, code [%d]\n";
  if (!state.m_headers_done || !getsChunked(state)) {
    out = allocating(
        state.m_log, [&] { return handOut(state, body); }, kNoMemory, LogSite::kPostBodyNoMemory);
    return code;
  }

  // A chunk of no bytes would end the message.
  if (body.empty() && !chunk.empty()) {
    code = QEL_NEED_MORE;
  } else {
    allocating(
        state.m_log, [&] { appendChunk(state.m_output, body); }, kNoMemory,
        LogSite::kPostChunkNoMemory);
  }
  out = state.m_output.take();
  return code;
}

}  // namespace qel
