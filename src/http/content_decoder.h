// The gzip and deflate content codings. What a well-formed body decodes to does not depend on the
// pieces it arrives in.
#pragma once

#include <qelengine/qelengine.h>

#include <string>
#include <string_view>

#include "engine/logger.h"
#include "http/byte_buffer.h"
#include "http/gzip_header.h"
#include "http/inflater.h"

namespace qel {

class ContentDecoder {
 public:
  virtual ~ContentDecoder() = default;

  // Appends what `data` decodes to. QEL_NEED_MORE when that is nothing and the bytes ended outside
  // compressed data; QEL_DECODE_FAILED for damage.
  virtual QEL_ERROR decode(std::string_view data, ByteBuffer& out) = 0;

 protected:
  ContentDecoder(Logger log, Inflater::Format format) : m_log(log), m_inflater(format) {}

  // Logs the failure, with zlib's message if there is one, and answers its code.
  QEL_ERROR logInflateError(const char* message) const;

  Logger m_log;
  Inflater m_inflater;
};

// One zlib stream or, as some servers send it, one without the wrapper. What follows is ignored.
class DeflateDecoder final : public ContentDecoder {
 public:
  explicit DeflateDecoder(Logger log) : ContentDecoder(log, Inflater::Format::kZlib) {}

  QEL_ERROR decode(std::string_view data, ByteBuffer& out) override;

 private:
  Inflater::Result tryAsZlib(std::string_view& data, ByteBuffer& out);

  bool settled_ = false;
  std::string start_;       // the stream so far, until its format is settled
  ByteBuffer trialOutput_;  // what those bytes are as a zlib stream
};

// A series of gzip members, whose checksums are not checked. After a member, bytes that do not
// begin another are padding, and end the body.
class GzipDecoder final : public ContentDecoder {
 public:
  explicit GzipDecoder(Logger log) : ContentDecoder(log, Inflater::Format::kRaw) {}

  QEL_ERROR decode(std::string_view data, ByteBuffer& out) override;

 private:
  enum class Mode { kHeader, kData, kTrailer, kPadding };

  // Each takes what belongs to its mode from the front of `data`.
  QEL_ERROR step(std::string_view& data, ByteBuffer& out);
  QEL_ERROR readHeader(std::string_view& data);
  QEL_ERROR readData(std::string_view& data, ByteBuffer& out);
  QEL_ERROR skipTrailer(std::string_view& data);

  QEL_ERROR fail(const char* message);
  void expectHeader(bool afterMember);

  Mode m_mode = Mode::kHeader;
  GzipHeader header_;
  size_t trailerLeft_ = 0;
  bool afterMember_ = false;
};

}  // namespace qel
