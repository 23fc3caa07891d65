/*
 * Cuts a stream with one loop that asks a callback for the size of each next piece, so the pieces
 * joined in order give the stream back. The pieces are views into the caller's bytes, which must
 * outlive them.
 */
#include "support/splits.h"

#include <random>

namespace qel::test {
namespace {

// The callback must not answer 0, or the loop would add empty pieces forever. It may ask for too
// much: substr stops at the end, and what is removed is the size that was really taken.
template <class NextSize>
Pieces cut(std::string_view stream, NextSize nextSize) {
  Pieces pieces;
  while (!stream.empty()) {
    pieces.push_back(stream.substr(0, nextSize()));
    stream.remove_prefix(pieces.back().size());
  }
  return pieces;
}

}  // namespace

Pieces fixedPieces(std::string_view stream, size_t size) {
  return cut(stream, [&] { return size; });
}

Pieces randomPieces(std::string_view stream, uint32_t seed) {
  std::mt19937 random(seed);
  // Each seed has a scale of its own, from a few bytes to the whole stream.
  const size_t largest = 3 + (stream.size() >> random() % 8);
  // Adding 1 keeps every size positive. A stream of 1000 bytes shifted by 3 gives a largest size
  // of 3 + 125 = 128, so its pieces have 1 to 128 bytes.
  return cut(stream, [&] { return 1 + random() % largest; });
}

std::vector<Split> splitsOf(std::string_view stream, uint32_t randomCount) {
  // An empty stream asks here for pieces of size 0, which is harmless because the loop then never
  // runs.
  std::vector<Split> splits = {{"whole", fixedPieces(stream, stream.size())},
                               {"byte by byte", fixedPieces(stream, 1)}};
  for (uint32_t seed = 1; seed <= randomCount; ++seed) {
    splits.push_back({"random pieces, seed " + std::to_string(seed), randomPieces(stream, seed)});
  }
  return splits;
}

}  // namespace qel::test
