#include "http/inflater.h"

#include <algorithm>
#include <limits>
#include <new>

namespace qel {
namespace {

constexpr uInt kStepSize = 65536;
constexpr size_t kLargestInput = std::numeric_limits<uInt>::max();

}  // namespace

// After any other failure of the set-up, zlib refuses to inflate, and it is reported there.
Inflater::Inflater(Format format) {
  if (inflateInit2(&m_stream, static_cast<int>(format)) == Z_MEM_ERROR) throw std::bad_alloc();
}

Inflater::~Inflater() { inflateEnd(&m_stream); }

void Inflater::restart(Format format) { inflateReset2(&m_stream, static_cast<int>(format)); }

Inflater::Result Inflater::inflateBody(std::string_view& data, ByteBuffer& out) {
  // A step that fills its room may have left output inside zlib, even with the input used up.
  do {
    const auto offered = static_cast<uInt>(std::min(data.size(), kLargestInput));
    m_stream.next_in = reinterpret_cast<const Bytef*>(data.data());
    m_stream.avail_in = offered;
    m_stream.next_out = reinterpret_cast<Bytef*>(out.room(kStepSize));
    m_stream.avail_out = kStepSize;
    const int status = inflate(&m_stream, Z_NO_FLUSH);
    data.remove_prefix(offered - m_stream.avail_in);
    out.commit(kStepSize - m_stream.avail_out);

    if (status == Z_STREAM_END) return Result::kEnded;
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    // Z_BUF_ERROR only says that there was nothing left to do.
    if (status != Z_OK && status != Z_BUF_ERROR) return Result::kFailed;
  } while (!data.empty() || m_stream.avail_out == 0);
  return Result::kNeedMore;
}

}  // namespace qel
