// The peer of everything that takes a gzip response.
#pragma once

#define ZLIB_CONST
#include <zlib.h>

#include <numeric>

#include "harness.h"
#include "pages.h"
#include "support/http_messages.h"
#include "support/splits.h"

namespace qel::bench {

constexpr size_t kPieceSize = 16 * 1024;
constexpr size_t kInflateStep = 64 * 1024;

// The least that zlib can do: raw deflate has no checksum, and the output goes nowhere.
inline size_t inflateBare(std::string_view deflated) {
  static Bytef sink[kInflateStep];
  z_stream stream = {};
  inflateInit2(&stream, -MAX_WBITS);
  for (const std::string_view piece : test::fixedPieces(deflated, kPieceSize)) {
    stream.next_in = reinterpret_cast<const Bytef*>(piece.data());
    stream.avail_in = static_cast<uInt>(piece.size());
    do {
      stream.next_out = sink;
      stream.avail_out = sizeof sink;
    } while (inflate(&stream, Z_NO_FLUSH) == Z_OK && stream.avail_out == 0);
  }
  const size_t total = stream.total_out;
  inflateEnd(&stream);
  return total;
}

enum class Pages { kApart, kJoined };

inline std::vector<std::string> pagesAs(Pages shape) {
  const std::vector<std::string>& pages = realPages();
  if (shape == Pages::kApart) return pages;
  return {std::accumulate(pages.begin(), pages.end(), std::string())};
}

// Times `decode`, which answers the size of its output, over the real pages as `encode` makes them.
template <class Encode, class Decode>
void decodePages(benchmark::State& state, Pages shape, Encode encode, Decode decode) {
  std::vector<std::string> encoded;
  size_t pageBytes = 0;
  for (const std::string& page : pagesAs(shape)) {
    encoded.push_back(encode(page));
    pageBytes += page.size();
  }
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& page : encoded) total += decode(page);
    if (total < pageBytes) state.SkipWithError("a page was cut short");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pageBytes));
}

inline void bareInflate(benchmark::State& state, Pages shape) {
  decodePages(state, shape, test::rawDeflate, inflateBare);
}

}  // namespace qel::bench
