// The HTTP stream filter. A state takes one message, chunk by chunk, through one of two passes.
//
// The input pass makes the message readable: it de-chunks and inflates the body, and drops the
// header lines that no longer hold. It keeps an HTTP/1.0 response back until its end, to write the
// real Content-Length. The post pass frames a rewritten message for sending on: it chunks an
// HTTP/1.1 response, and moves the Content-Length of any other response to the end of the header.
//
// A response other than 200 and a request other than GET or POST are skipped: they pass unchanged.
// Anything that is not HTTP counts as such a request.
#pragma once

#include <qelengine/qelengine.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/logger.h"
#include "http/byte_buffer.h"
#include "http/chunked_decoder.h"
#include "http/start_line.h"

namespace qel {

class ContentDecoder;

// kOther is a coding that stays on the body, together with the line that names it.
enum class TransferEncoding { kIdentity, kChunked, kOther };
enum class ContentEncoding { kIdentity, kDeflate, kGzip, kCompress, kOther };

struct HttpFilterState {
  explicit HttpFilterState(Logger log);
  ~HttpFilterState();

  // Whether the header lines so far make the input pass de-chunk or inflate the body. A later line
  // that adds a coding which the filter cannot remove takes that back.
  bool decodesBody() const {
    return m_transfer_encoding == TransferEncoding::kChunked ||
           m_content_encoding == ContentEncoding::kDeflate ||
           m_content_encoding == ContentEncoding::kGzip;
  }

  Logger m_log;
  bool m_out_of_memory = false;

  StartLine m_start;
  bool m_headers_done = false;
  std::string m_line;  // a header line whose line feed has yet to come

  // Lines that were dropped, and may have to be put back.
  std::string m_content_length_line;
  std::string m_trailer_line;
  std::string m_transfer_encoding_line;
  std::string m_content_encoding_line;

  bool m_trailer_seen = false;
  bool m_transfer_encoding_seen = false;
  bool m_content_encoding_seen = false;
  TransferEncoding m_transfer_encoding = TransferEncoding::kIdentity;
  ContentEncoding m_content_encoding = ContentEncoding::kIdentity;

  // An HTTP/1.0 response waits with its header block in m_output and its body in m_input, and is
  // put together in m_response. Otherwise the buffers are empty between calls.
  ByteBuffer m_input;
  ByteBuffer m_dechunked;
  ByteBuffer m_output;
  std::string m_response;
  // The header block of an HTTP/1.0 response as it came, for a body that keeps its codings.
  std::string m_received_header;

  ChunkedDecoder m_chunked_decoder;
  std::unique_ptr<ContentDecoder> m_content_decoder;
};

// Null when there is no memory.
std::unique_ptr<HttpFilterState> HttpFilterInit(Logger log);

// In both passes an empty chunk tells the end of the message. `out` views the state or the chunk,
// and lives until the next call. QEL_OK and QEL_NEED_MORE may both come with output. Once a call
// has answered QEL_NO_MEMORY, bytes are missing, so every later call answers the same.

// Also answers QEL_UNSUPPORTED for the "compress" coding, QEL_DECODE_FAILED for a damaged body, and
// QEL_SKIP, with the undecoded bytes in `out`, when the chunk framing is damaged as well.
QEL_ERROR HttpFilterProcess(HttpFilterState& state, std::string_view chunk, std::string_view& out);

// Whether the output that came with this answer is to be used.
constexpr bool isFilterSuccess(QEL_ERROR code) {
  return code == QEL_OK || code == QEL_NEED_MORE || code == QEL_SKIP;
}

// Writes one chunk for each call that brings body bytes, and the last chunk at the end. A response
// that still has a transfer coding is framed already and keeps its body.
QEL_ERROR HttpFilterPostProcess(HttpFilterState& state, std::string_view chunk,
                                std::string_view& out);

}  // namespace qel
