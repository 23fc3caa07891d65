// Allocators over pool blocks. None of them runs a destructor, and each gives its blocks back to
// the pool when it is destroyed.
#pragma once

#include <new>
#include <type_traits>

#include "urldb/block_pool.h"

namespace um {

// A bump allocator. It adds no padding, so allocations of one size are aligned for that size.
class PoolArena {
 public:
  using Chunks = boost::intrusive::list<Block>;

  explicit PoolArena(BlockPool& pool) : pool_(pool) {}
  ~PoolArena() { clear(); }

  uint8_t* allocate(size_t size) {
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < size) {
      chunks_.push_back(*pool_.allocateLargest(size).release());
    }
    Block& chunk = chunks_.back();
    chunk.used += size;
    return chunk.data() + chunk.used - size;
  }

  // Oldest first.
  Chunks& chunks() { return chunks_; }
  bool empty() const { return chunks_.empty(); }

  void releaseFirstChunk() { chunks_.pop_front_and_dispose(BlockPool::Releaser{&pool_}); }
  void releaseLastChunk() { chunks_.pop_back_and_dispose(BlockPool::Releaser{&pool_}); }
  void clear() { chunks_.clear_and_dispose(BlockPool::Releaser{&pool_}); }

 private:
  BlockPool& pool_;
  Chunks chunks_;
};

// Objects of one type that stay in place until the arena goes.
template <typename T>
class NodeArena {
  static_assert(alignof(T) <= alignof(Block));

 public:
  explicit NodeArena(BlockPool& pool) : arena_(pool) {}

  T& create() { return *new (arena_.allocate(sizeof(T))) T(); }

 private:
  PoolArena arena_;
};

// Objects of one type, last in, first out.
template <typename T>
class StackArena {
  static_assert(alignof(T) <= alignof(Block) && std::is_trivially_copyable_v<T>);

 public:
  explicit StackArena(BlockPool& pool) : arena_(pool) {}

  bool empty() const { return arena_.empty(); }
  void push(const T& value) { new (arena_.allocate(sizeof(T))) T(value); }

  T pop() {
    Block& chunk = arena_.chunks().back();
    chunk.used -= sizeof(T);
    const T value = *reinterpret_cast<const T*>(chunk.data() + chunk.used);
    if (chunk.used == 0) arena_.releaseLastChunk();
    return value;
  }

 private:
  PoolArena arena_;
};

}  // namespace um
