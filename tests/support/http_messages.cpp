#include "support/http_messages.h"

#define ZLIB_CONST
#include <zlib.h>

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "support/splits.h"

namespace qel::test {
namespace {

constexpr int kGzipWrapper = 16;
constexpr int kMemoryLevel = 8;
constexpr std::string_view kLineEnd = "\r\n";

std::string deflated(std::string_view data, int windowBits) {
  z_stream stream = {};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, kMemoryLevel,
               Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<const Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

bool skipLineEnd(std::string_view& text) {
  if (!text.starts_with(kLineEnd)) return false;
  text.remove_prefix(kLineEnd.size());
  return true;
}

}  // namespace

std::string gzip(std::string_view data) { return deflated(data, MAX_WBITS + kGzipWrapper); }
std::string zlibDeflate(std::string_view data) { return deflated(data, MAX_WBITS); }
std::string rawDeflate(std::string_view data) { return deflated(data, -MAX_WBITS); }

std::string chunked(std::string_view body, size_t chunkSize) {
  std::ostringstream framed;
  for (const std::string_view piece : fixedPieces(body, chunkSize)) {
    framed << std::hex << piece.size() << kLineEnd << piece << kLineEnd;
  }
  framed << 0 << kLineEnd << kLineEnd;
  return framed.str();
}

std::optional<std::string> unchunked(std::string_view framed) {
  std::string body;
  size_t size = 0;
  do {
    const auto digits = std::from_chars(framed.data(), framed.data() + framed.size(), size, 16);
    if (digits.ec != std::errc()) return std::nullopt;
    framed.remove_prefix(static_cast<size_t>(digits.ptr - framed.data()));
    if (!skipLineEnd(framed) || framed.size() < size) return std::nullopt;
    body.append(framed.substr(0, size));
    framed.remove_prefix(size);
    if (!skipLineEnd(framed)) return std::nullopt;
  } while (size > 0);
  if (!framed.empty()) return std::nullopt;
  return body;
}

}  // namespace qel::test
