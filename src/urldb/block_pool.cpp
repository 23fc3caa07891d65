#include "urldb/block_pool.h"

#include <algorithm>
#include <new>

namespace um {
namespace {

constexpr size_t kSizeStep = 2048;

// Its text goes into the host's log, so it does not depend on the C++ runtime.
struct BadAllocation : std::bad_alloc {
  const char* what() const noexcept override { return "bad allocation"; }
};

void* allocate(size_t size) {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    throw BadAllocation();
  }
}

void deleteBlock(Block* block) {
  block->~Block();
  ::operator delete(block);
}

}  // namespace

BlockPool::~BlockPool() { cache_.clear_and_dispose(deleteBlock); }

BlockPool::BlockPtr BlockPool::allocateBestFit(size_t request) {
  const auto fit = cache_.lower_bound(request);
  if (fit == cache_.end()) return newBlock(request);
  return {takeCached(fit), {this}};
}

BlockPool::BlockPtr BlockPool::allocateLargest(size_t request) {
  if (cache_.empty() || cache_.rbegin()->size < request) return newBlock(request);
  return {takeCached(std::prev(cache_.end())), {this}};
}

void BlockPool::release(Block& block) noexcept {
  block.used = 0;
  cache_.insert(block);
  cachedBytes_ += block.size;
  if (cachedBytes_ > kMaxCachedBytes) {
    // The cache was within its bound before, so `block` at least covers the excess.
    deleteBlock(takeCached(cache_.lower_bound(cachedBytes_ - kMaxCachedBytes)));
  } else if (cache_.size() > kMaxCachedBlocks) {
    deleteBlock(takeCached(cache_.begin()));
  }
}

BlockPool::BlockPtr BlockPool::newBlock(size_t request) {
  const size_t needed = std::max(request + sizeof(Block), kMinBlockSize);
  const size_t size = (needed + kSizeStep - 1) / kSizeStep * kSizeStep;
  Block* block = new (allocate(size)) Block;
  block->size = size - sizeof(Block);
  return {block, {this}};
}

Block* BlockPool::takeCached(Cache::iterator position) {
  Block& block = *position;
  cache_.erase(position);
  cachedBytes_ -= block.size;
  return &block;
}

}  // namespace um
