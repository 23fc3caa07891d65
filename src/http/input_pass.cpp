// Header lines go to the output as they are completed. Body bytes go through two stages,
// de-chunking and decoding; a stage with nothing to do hands its view on, so a plain body is never
// copied. An HTTP/1.0 response takes the same way, but all at once, in the call without data.
#include <string>
#include <utility>

#include "http/content_decoder.h"
#include "http/header_field.h"
#include "http/header_lines.h"
#include "http/log_site.h"
#include "http/passes.h"

namespace qel {
namespace {

constexpr std::string_view kLengthPlaceholder = "Content-Length: 0\r\n";

bool isHeld(const HttpFilterState& state) {
  return state.m_start.m_message_kind == MessageKind::kResponse10;
}

bool getsNewLength(const HttpFilterState& state) { return isHeld(state) && !state.m_start.m_skip; }

bool dropsLine(HttpFilterState& state, std::string_view line) {
  if (HttpFilterCheckContentLength(state, line)) return true;
  // A repeated length would contradict the new one.
  if (getsNewLength(state) && fieldValue(line, kContentLength)) return true;
  return HttpFilterCheckTrailer(state, line) || HttpFilterCheckTransferEncoding(state, line) ||
         HttpFilterCheckContentEncoding(state, line);
}

void endBlock(HttpFilterState& state, std::string_view) {
  if (getsNewLength(state)) state.m_output.append(kLengthPlaceholder);
}

// A held response may have to go out as it came, so its header bytes are also kept as they came.
// Before its start line is complete nothing is held back but the open line, so in the call that
// completes that line the output begins with it, and its first `openBefore` bytes came earlier.
void keepAsReceived(HttpFilterState& state, bool wasHeld, size_t openBefore,
                    std::string_view taken) {
  if (!isHeld(state)) return;
  if (!wasHeld) state.m_received_header = state.m_output.view().substr(0, openBefore);
  state.m_received_header.append(taken);
}

QEL_ERROR HttpFilterParseHeaders(HttpFilterState& state, std::string_view& data) {
  const bool atEnd = data.empty();
  const bool wasHeld = isHeld(state);
  const size_t openBefore = state.m_line.size();
  const std::string_view received = data;
  const QEL_ERROR code = readHeaderLines(state, data, {dropsLine, endBlock});
  keepAsReceived(state, wasHeld, openBefore, received.substr(0, received.size() - data.size()));
  if (atEnd) releaseOpenLine(state);
  if (code == QEL_OK && state.m_output.empty()) {
    state.m_log.trace("HttpFilter: pass data, code [%d], size [%d]\n", LogSite::kNoHeaderOutput,
                      state.m_output.size());
  }
  return code;
}

// Replaces `body` with its de-chunked bytes. False for damaged framing, which leaves those before
// the fault.
bool HttpFilterDechunk(HttpFilterState& state, std::string_view& body) {
  if (state.m_transfer_encoding != TransferEncoding::kChunked) return true;
  const QEL_ERROR code = allocating(
      state.m_log,
      [&] {
        return state.m_chunked_decoder.decodeChunks(body, state.m_trailer_seen, state.m_dechunked);
      },
      "HttpFilter: Failed to process raw chunks\n");
  body = state.m_dechunked.take();
  return code == QEL_OK;
}

template <class Decoder>
QEL_ERROR inflateWith(HttpFilterState& state, std::string_view body, LogFormat<> noMemory) {
  return allocating(
      state.m_log,
      [&] {
        auto& decoder = state.m_content_decoder;
        if (!decoder) decoder = std::make_unique<Decoder>(state.m_log);
        return decoder->decode(body, state.m_output);
      },
      noMemory);
}

// Inflates `body` into the output and empties it, or leaves it when there is nothing to decode.
QEL_ERROR HttpFilterDecode(HttpFilterState& state, std::string_view& body) {
  if (body.empty()) return QEL_NEED_MORE;
  switch (state.m_content_encoding) {
    case ContentEncoding::kDeflate:
      return inflateWith<DeflateDecoder>(state, std::exchange(body, {}),
                                         "HttpFilter: Failed to process deflate\n");
    case ContentEncoding::kGzip:
      return inflateWith<GzipDecoder>(state, std::exchange(body, {}),
                                      "HttpFilter: Failed to process gzip\n");
    case ContentEncoding::kCompress: body = {}; return QEL_UNSUPPORTED;
    default: return QEL_OK;
  }
}

template <class Step>
void copyingOut(const HttpFilterState& state, Step step) {
  allocating(state.m_log, step, "HttpFilter: failed to pass data, code [%d]\n",
             LogSite::kOutputNoMemory);
}

// Sets `out` to the pending output and the decoded body, or to `asGiven` when both stages fail.
QEL_ERROR processBody(HttpFilterState& state, std::string_view body, std::string_view asGiven,
                      std::string_view& out) {
  const bool wellFramed = HttpFilterDechunk(state, body);
  const QEL_ERROR code = HttpFilterDecode(state, body);
  if (!wellFramed && code != QEL_OK && code != QEL_NEED_MORE) {
    state.m_output.clear();
    out = asGiven;
    return QEL_SKIP;
  }
  copyingOut(state, [&] { out = handOut(state, body); });
  return code;
}

void logSizes(const HttpFilterState& state, size_t returned, size_t held) {
  state.m_log.trace("HttpFilter: code [%d], size of return data: [%d]\n", LogSite::kOutputSize,
                    returned);
  state.m_log.trace("HttpFilter: code [%d], size of accumulated data: [%d]\n", LogSite::kHeldSize,
                    held);
}

// The placeholder is the block's last line before the blank one, so the search is short and cannot
// be misled by another field.
void HttpFilterRewriteContentLength(std::string& block, size_t length) {
  const size_t at = block.rfind(kLengthPlaceholder);
  if (at == std::string::npos) return;
  block.replace(at, kLengthPlaceholder.size(),
                "Content-Length: " + std::to_string(length) + "\r\n");
}

QEL_ERROR releaseHeldResponse(HttpFilterState& state, std::string_view& out) {
  std::string& response = state.m_response;
  copyingOut(state, [&] { response = state.m_output.take(); });
  const std::string_view held = state.m_input.take();
  std::string_view body;
  const QEL_ERROR code = processBody(state, held, held, body);
  logSizes(state, body.size(), response.size());
  copyingOut(state, [&] {
    if (code == QEL_SKIP) {
      // The body keeps its codings, so the message goes out as it came.
      response = std::move(state.m_received_header);
    } else if (getsNewLength(state)) {
      HttpFilterRewriteContentLength(response, body.size());
    }
    out = response.append(body);
  });
  return code;
}

QEL_ERROR hold(HttpFilterState& state, std::string_view body) {
  allocating(
      state.m_log, [&] { state.m_input.append(body); },
      "HttpFilter: failed to add data, code [%d]\n", LogSite::kHoldNoMemory);
  return QEL_NEED_MORE;
}

}  // namespace

QEL_ERROR runInputPass(HttpFilterState& state, std::string_view chunk, std::string_view& out) {
  const Logger& log = state.m_log;
  std::string_view body = chunk;
  QEL_ERROR code = QEL_OK;

  if (!state.m_headers_done) {
    code = allocating(
        log, [&] { return HttpFilterParseHeaders(state, body); },
        "HttpFilter: failed to extract header from input, code [%d]\n", LogSite::kHeaderNoMemory);
    if (isHeld(state)) {
      log.trace("HttpFilter: wait for all data, code [%d]\n", LogSite::kHeaderHeld);
      if (!chunk.empty()) return hold(state, body);
    }
    log.trace("HttpFilter: retcode [%d], stored size=[%d], filtered size=[%d], code [%d]\n", code,
              state.m_output.size(), state.m_line.size() + body.size(), LogSite::kHeaderResult);
    if (state.m_output.empty()) return code;
  }

  if (isHeld(state)) {
    log.trace("HttpFilter: code [%d], wait for all data\n", LogSite::kBodyHeld);
    if (!chunk.empty()) return hold(state, body);
    if (state.m_headers_done) return releaseHeldResponse(state, out);
  }

  if (state.m_headers_done) {
    code = processBody(state, body, chunk, out);
  } else {
    out = state.m_output.take();
  }
  logSizes(state, out.size(), state.m_output.size());
  return code;
}

}  // namespace qel
