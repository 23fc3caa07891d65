#pragma once

#include <algorithm>

#include "urldb/arenas.h"

namespace um {

// 32-bit values in pool blocks, first in, first out. It grows without moving a value, and gives
// its blocks back as they empty.
class ChunkQueue {
  using Chunk = PoolArena::Chunks::iterator;

 public:
  // The place of a value, or the one after the last. A push or a pop invalidates it.
  class Position {
   public:
    Position() = default;
    Position(Chunk chunk, Chunk last, ptrdiff_t slot) : chunk_(chunk), last_(last), slot_(slot) {}

    uint32_t& value() const { return valuesOf(*chunk_)[slot_]; }

    void advance(ptrdiff_t steps) {
      slot_ += steps;
      while (slot_ < 0) slot_ += countOf(*--chunk_);
      while (chunk_ != last_ && slot_ >= countOf(*chunk_)) slot_ -= countOf(*chunk_++);
    }

   private:
    Chunk chunk_;
    Chunk last_;
    ptrdiff_t slot_ = 0;
  };

  explicit ChunkQueue(BlockPool& pool) : arena_(pool) {}

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  // The largest value pushed since the queue was made or cleared.
  uint32_t largest() const { return largest_; }

  // Changes nothing when it throws.
  void push(uint32_t value) {
    new (arena_.allocate(sizeof value)) uint32_t(value);
    largest_ = std::max(largest_, value);
    ++size_;
  }

  uint32_t pop() {
    Block& head = arena_.chunks().front();
    const uint32_t value = valuesOf(head)[readSlot_++];
    if (readSlot_ == countOf(head)) {
      arena_.releaseFirstChunk();
      readSlot_ = 0;
    }
    --size_;
    return value;
  }

  void clear() {
    arena_.clear();
    readSlot_ = 0;
    size_ = 0;
    largest_ = 0;
  }

  Position front() {
    if (empty()) return {};
    return {arena_.chunks().begin(), std::prev(arena_.chunks().end()), readSlot_};
  }

 private:
  static uint32_t* valuesOf(Block& chunk) { return reinterpret_cast<uint32_t*>(chunk.data()); }
  static ptrdiff_t countOf(const Block& chunk) {
    return static_cast<ptrdiff_t>(chunk.used / sizeof(uint32_t));
  }

  PoolArena arena_;
  ptrdiff_t readSlot_ = 0;  // within the first chunk
  size_t size_ = 0;
  uint32_t largest_ = 0;
};

}  // namespace um
