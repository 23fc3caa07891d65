// How a fuzzer's bytes become a stream in pieces.
//
// The first line gives the sizes of the pieces, one byte for each and used in a cycle: 'a' is 1,
// 'b' is 2, and so on through all byte values. An empty line leaves the stream whole. The rest is
// the stream itself, so a seed stays a readable message. A fuzzer with options takes a line for
// them first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/splits.h"

namespace qel::fuzz {

inline std::string_view textOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Removes the first line from `input`, and returns it without its line feed.
inline std::string_view takeLine(std::string_view& input) {
  const std::string_view line = input.substr(0, input.find('\n'));
  input.remove_prefix(std::min(line.size() + 1, input.size()));
  return line;
}

inline test::Pieces cutIntoPieces(std::string_view stream, std::string_view sizes) {
  test::Pieces pieces;
  while (!stream.empty()) {
    const size_t size = sizes.empty()
                            ? stream.size()
                            : 1 + static_cast<uint8_t>(sizes[pieces.size() % sizes.size()] - 'a');
    pieces.push_back(stream.substr(0, size));
    stream.remove_prefix(pieces.back().size());
  }
  return pieces;
}

// Makes a finding of a promise that does not hold.
inline void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

}  // namespace qel::fuzz
