#pragma once

#define ZLIB_CONST
#include <zlib.h>

#include <string_view>

#include "http/byte_buffer.h"

namespace qel {

// One zlib inflate stream. Lack of memory is std::bad_alloc here, as everywhere else.
class Inflater {
 public:
  // The values are zlib's window bits.
  enum class Format { kZlib = MAX_WBITS, kRaw = -MAX_WBITS };
  enum class Result { kNeedMore, kEnded, kFailed };

  explicit Inflater(Format format);
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  void restart(Format format);

  // Appends to `out` everything that `data` yields. What follows the end of the stream stays in
  // `data`. Until a restart, a stream that has ended or failed answers the same again.
  Result inflateBody(std::string_view& data, ByteBuffer& out);

  // zlib's account of a failure, or null.
  const char* message() const { return m_stream.msg; }

 private:
  z_stream m_stream = {};  // zlib keeps its address
};

}  // namespace qel
