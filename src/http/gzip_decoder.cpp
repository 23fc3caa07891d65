#include "http/content_decoder.h"
#include "http/front.h"
#include "http/log_site.h"

namespace qel {
namespace {

constexpr size_t kTrailerSize = 8;

}  // namespace

QEL_ERROR GzipDecoder::decode(std::string_view data, ByteBuffer& out) {
  const size_t sizeBefore = out.size();
  QEL_ERROR code = QEL_NEED_MORE;
  while (!data.empty()) {
    code = step(data, out);
    if (code == QEL_DECODE_FAILED) return code;
  }
  return out.size() > sizeBefore ? QEL_OK : code;
}

QEL_ERROR GzipDecoder::step(std::string_view& data, ByteBuffer& out) {
  switch (m_mode) {
    case Mode::kHeader: return readHeader(data);
    case Mode::kData: return readData(data, out);
    case Mode::kTrailer: return skipTrailer(data);
    case Mode::kPadding: data = {}; break;
  }
  return QEL_NEED_MORE;
}

QEL_ERROR GzipDecoder::readHeader(std::string_view& data) {
  const LogSite site = header_.begun() ? LogSite::kGzipHeaderContinued : LogSite::kGzipHeaderBegun;
  switch (header_.parseGzipHeader(data)) {
    case GzipHeader::Result::kComplete:
      m_mode = Mode::kData;
      m_inflater.restart(Inflater::Format::kRaw);
      if (data.empty()) m_log.trace("[CE decompressor]: no data at %d\n", LogSite::kGzipHeaderOnly);
      break;
    case GzipHeader::Result::kNeedMore:
      m_log.trace("[CE decompressor]: gzip underflow at %d\n", site);
      break;
    case GzipHeader::Result::kNotGzip:
      if (!afterMember_) return fail(nullptr);
      m_mode = Mode::kPadding;
      break;
  }
  return QEL_NEED_MORE;
}

QEL_ERROR GzipDecoder::readData(std::string_view& data, ByteBuffer& out) {
  const Inflater::Result result = m_inflater.inflateBody(data, out);
  if (result == Inflater::Result::kFailed) return fail(m_inflater.message());
  if (result == Inflater::Result::kNeedMore) return QEL_OK;
  m_mode = Mode::kTrailer;
  trailerLeft_ = kTrailerSize;
  return QEL_NEED_MORE;
}

QEL_ERROR GzipDecoder::skipTrailer(std::string_view& data) {
  trailerLeft_ -= takeFront(data, trailerLeft_).size();
  if (trailerLeft_ == 0) expectHeader(/*afterMember=*/true);
  return QEL_NEED_MORE;
}

// The next call starts afresh, and fails too unless a member begins there.
QEL_ERROR GzipDecoder::fail(const char* message) {
  expectHeader(/*afterMember=*/false);
  return logInflateError(message);
}

void GzipDecoder::expectHeader(bool afterMember) {
  m_mode = Mode::kHeader;
  header_ = {};
  afterMember_ = afterMember;
}

}  // namespace qel
