#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace um {

class ChunkQueue;

// Values of `width` bits each, back to back in a little-endian string of bits.
class PackedUIntArray {
 public:
  static constexpr uint32_t kAbsent = 0xFFFFFFFF;

  PackedUIntArray() = default;
  // With a width of 0 it takes no memory, and every value is `constant`.
  PackedUIntArray(uint32_t width, size_t count, uint32_t constant);

  // The queue's values in the least width that holds them. The queue keeps them, so a load that
  // fails later can be finished again.
  static PackedUIntArray pack(ChunkQueue& values);

  // kAbsent beyond the end.
  uint32_t get(size_t index) const;
  uint32_t width() const { return width_; }

 private:
  void set(size_t index, uint32_t value);
  bool spills(uint32_t shift) const;

  std::vector<uint32_t> words_;
  uint32_t width_ = 0;
  uint32_t constant_ = 0;
  size_t count_ = 0;
};

}  // namespace um
