// Header lines leave the filter as they arrive, so a line about a coding is dropped before the
// block is complete. A later line may add a coding that the filter cannot remove, and then the body
// stays as it is. The dropped lines are therefore saved, and put back in front of that later line,
// which keeps the codings in their order.
#include "http/header_lines.h"

#include "http/front.h"
#include "http/header_field.h"
#include "http/log_site.h"

namespace qel {
namespace {

constexpr size_t kLongestBlankLine = 2;

constexpr struct {
  std::string_view name;
  ContentEncoding encoding;
} kContentEncodings[] = {
    {"identity", ContentEncoding::kIdentity}, {"deflate", ContentEncoding::kDeflate},
    {"gzip", ContentEncoding::kGzip},         {"x-gzip", ContentEncoding::kGzip},
    {"compress", ContentEncoding::kCompress}, {"x-compress", ContentEncoding::kCompress},
};

ContentEncoding contentEncodingNamed(std::string_view name) {
  for (const auto& row : kContentEncodings) {
    if (equalsNoCase(name, row.name)) return row.encoding;
  }
  return ContentEncoding::kOther;
}

TransferEncoding transferEncodingNamed(std::string_view name) {
  if (equalsNoCase(name, "identity")) return TransferEncoding::kIdentity;
  if (equalsNoCase(name, "chunked")) return TransferEncoding::kChunked;
  return TransferEncoding::kOther;
}

void putBack(HttpFilterState& state, std::string& savedLine) {
  state.m_output.append(savedLine);
  savedLine.clear();
}

void keepContentEncoding(HttpFilterState& state) {
  putBack(state, state.m_content_encoding_line);
  state.m_content_encoding = ContentEncoding::kOther;
  state.m_content_encoding_seen = true;
}

void readLine(HttpFilterState& state, std::string_view line, HeaderRules rules) {
  if (state.m_start.m_message_kind == MessageKind::kUnknown) {
    state.m_start = HttpFilterCheckStartLine(line, state.m_log);
  }
  if (line.size() <= kLongestBlankLine) {
    rules.endBlock(state, line);
    state.m_headers_done = true;
  } else if (!state.m_start.m_skip && rules.drops(state, line)) {
    return;
  }
  state.m_output.append(line);
}

}  // namespace

QEL_ERROR readHeaderLines(HttpFilterState& state, std::string_view& data, HeaderRules rules) {
  do {
    const size_t lineFeed = data.find('\n');
    if (lineFeed == std::string_view::npos) {
      state.m_line.append(takeFront(data, data.size()));
      return QEL_NEED_MORE;
    }
    std::string_view line = takeFront(data, lineFeed + 1);
    if (!state.m_line.empty()) line = state.m_line.append(line);
    readLine(state, line, rules);
    state.m_line.clear();
  } while (!state.m_headers_done && !data.empty());
  return QEL_OK;
}

void releaseOpenLine(HttpFilterState& state) { putBack(state, state.m_line); }

bool HttpFilterCheckContentLength(HttpFilterState& state, std::string_view line) {
  if (!state.m_start.isResponse() || !state.m_content_length_line.empty()) return false;
  if (!fieldValue(line, kContentLength)) return false;
  state.m_content_length_line = line;
  state.m_log.debug("Deleting content-length: code [%d]\n", LogSite::kContentLengthDropped);
  return true;
}

bool HttpFilterCheckTrailer(HttpFilterState& state, std::string_view line) {
  if (state.m_trailer_seen || state.m_transfer_encoding == TransferEncoding::kOther) return false;
  if (!fieldValue(line, "Trailer")) return false;
  state.m_trailer_seen = true;
  state.m_trailer_line = line;
  return true;
}

bool HttpFilterCheckTransferEncoding(HttpFilterState& state, std::string_view line) {
  const auto value = fieldValue(line, kTransferEncoding);
  if (!value) return false;
  const TransferEncoding encoding = transferEncodingNamed(*value);

  if (!state.m_transfer_encoding_seen && encoding != TransferEncoding::kOther) {
    state.m_transfer_encoding_seen = true;
    state.m_transfer_encoding = encoding;
    if (encoding == TransferEncoding::kChunked) state.m_transfer_encoding_line = line;
    return true;
  }
  if (encoding == TransferEncoding::kIdentity) return false;
  // No body is chunked twice. If the repetition stayed, it would describe a de-chunked one.
  if (encoding == TransferEncoding::kChunked && encoding == state.m_transfer_encoding) return true;
  keepTransferEncoding(state);
  return false;
}

bool HttpFilterCheckContentEncoding(HttpFilterState& state, std::string_view line) {
  const auto value = fieldValue(line, kContentEncoding);
  if (!value) return false;
  const ContentEncoding encoding = contentEncodingNamed(*value);

  if (!state.m_content_encoding_seen) {
    // An unknown coding leaves the question open: a later line may name one that lies on top of it.
    if (encoding == ContentEncoding::kOther) return false;
    state.m_content_encoding_seen = true;
    state.m_content_encoding = encoding;
    if (encoding != ContentEncoding::kIdentity) state.m_content_encoding_line = line;
    return true;
  }
  if (encoding != ContentEncoding::kIdentity && encoding != state.m_content_encoding) {
    keepContentEncoding(state);
  }
  return false;
}

void keepTransferEncoding(HttpFilterState& state) {
  keepContentEncoding(state);
  putBack(state, state.m_trailer_line);
  putBack(state, state.m_transfer_encoding_line);
  state.m_transfer_encoding = TransferEncoding::kOther;
  state.m_transfer_encoding_seen = true;
}

}  // namespace qel
