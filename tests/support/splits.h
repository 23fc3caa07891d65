#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::test {

// Non-empty views that make up a stream.
using Pieces = std::vector<std::string_view>;

Pieces fixedPieces(std::string_view stream, size_t size);
Pieces randomPieces(std::string_view stream, uint32_t seed);

struct Split {
  std::string name;  // enough to replay it: give it to SCOPED_TRACE
  Pieces pieces;
};

// The stream whole, byte by byte, and in `randomCount` random ways.
std::vector<Split> splitsOf(std::string_view stream, uint32_t randomCount = 20);

}  // namespace qel::test
