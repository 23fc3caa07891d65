/*
 * Packs equally wide values into 32-bit words, lowest bits first, so a value may begin in one word
 * and end in the next. Reading and writing share the same position arithmetic and must change
 * together.
 */
#include "urldb/packed_uint_array.h"

#include <bit>
#include <stdexcept>

#include "urldb/chunk_queue.h"

namespace um {
namespace {

constexpr uint32_t kWordBits = 32;

}  // namespace

PackedUIntArray::PackedUIntArray(uint32_t width, size_t count, uint32_t constant)
    : width_(width), constant_(constant), count_(count) {
  // Below 32 bits, a value touches at most two words and the mask in get() is a valid shift.
  if (width >= kWordBits) throw std::out_of_range("width requested is too large");
  words_.resize((count * width + kWordBits - 1) / kWordBits);
}

PackedUIntArray PackedUIntArray::pack(ChunkQueue& values) {
  // A largest value of 5 gives 3 bits; if all are 0, the width is 0 and nothing is stored.
  PackedUIntArray array(std::bit_width(values.largest()), values.size(), values.largest());
  if (array.width_ == 0) return array;
  ChunkQueue::Position position = values.front();
  for (size_t i = 0; i < values.size(); ++i, position.advance(1)) array.set(i, position.value());
  return array;
}

uint32_t PackedUIntArray::get(size_t index) const {
  if (index >= count_) return kAbsent;
  if (width_ == 0) return constant_;
  const size_t word = index * width_ / kWordBits;
  const uint32_t shift = index * width_ % kWordBits;
  uint32_t bits = words_[word] >> shift;
  // Width 11, index 2 starts at bit 22: ten bits come from this word and one from the next.
  if (spills(shift)) bits |= words_[word + 1] << (kWordBits - shift);
  return bits & ((1u << width_) - 1);
}

// Ors into zeroed words, so an index can be set just once.
void PackedUIntArray::set(size_t index, uint32_t value) {
  const size_t word = index * width_ / kWordBits;
  const uint32_t shift = index * width_ % kWordBits;
  words_[word] |= value << shift;
  if (spills(shift)) words_[word + 1] |= value >> (kWordBits - shift);
}

bool PackedUIntArray::spills(uint32_t shift) const { return shift + width_ > kWordBits; }

}  // namespace um
