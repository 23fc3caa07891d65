// The memory of a state that compiles many scripts: runs of 16-byte units, cut from 32 KiB blocks
// that are all dropped at once with the pool.
//
// Free runs are listed by the binary logarithm of their length, so finding one looks at a dozen
// list heads. Each block notes the length of a free run at the run's first and last unit, so a
// returned run joins its free neighbours without a search. Only finding the block of an address
// grows with the pool, logarithmically.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qel {

class ScriptPool {
 public:
  static constexpr size_t kUnitSize = 16;
  static constexpr size_t kBlockUnits = 2048;

  static constexpr size_t unitsFor(size_t bytes) { return (bytes + kUnitSize - 1) / kUnitSize; }

  // A run of 1 to kBlockUnits units; null when memory has run out.
  void* take(size_t units) noexcept;

  // Takes back a run, or any part of one.
  void give(void* run, size_t units) noexcept;

  bool owns(const void* address) const { return blockOf(address) != nullptr; }

 private:
  // The first unit of a free run links it into its list.
  struct alignas(kUnitSize) Unit {
    Unit* previous;
    Unit* next;
  };
  static_assert(sizeof(Unit) == kUnitSize, "Unexpected implementation invariant failure");

  struct Block {
    Unit units[kBlockUnits];
    uint16_t freeLength[kBlockUnits] = {};  // 0 except at the two ends of a free run
  };
  using Blocks = std::vector<std::unique_ptr<Block>>;

  static size_t listFor(size_t units) { return std::bit_width(units) - 1; }

  Blocks::const_iterator firstBlockAfter(const void* address) const;
  Block* blockOf(const void* address) const;
  void* takeFromNewBlock(size_t units) noexcept;
  void addFreeRun(Block& block, size_t start, size_t units);
  size_t removeFreeRun(Block& block, size_t start);

  Blocks blocks_;  // by address
  std::array<Unit*, std::bit_width(kBlockUnits)> freeLists_ = {};
};

}  // namespace qel
