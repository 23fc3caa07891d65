// The heap of everything that lives only while a database loads.
//
// Blocks are large, so the small objects inside them cost no heap call of their own. A released
// block is cached for the next request, up to a bound that keeps a series of big files from piling
// up memory. The cache is threaded through the blocks' own headers, so a release cannot fail.
#pragma once

#include <boost/intrusive/list.hpp>
#include <boost/intrusive/set.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace um {

// The header of one heap allocation. The data area follows it, aligned as a pointer is.
struct Block : boost::intrusive::list_base_hook<>, boost::intrusive::set_base_hook<> {
  size_t size = 0;  // of the data area
  size_t used = 0;  // for the holder to keep; 0 when the block is handed out

  uint8_t* data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

// Must outlive the blocks that it hands out.
class BlockPool {
 public:
  static constexpr size_t kMinBlockSize = 65536;
  static constexpr size_t kMaxCachedBlocks = 16;
  static constexpr size_t kMaxCachedBytes = 2097152;

  struct Releaser {
    BlockPool* pool;
    void operator()(Block* block) const noexcept { pool->release(*block); }
  };
  using BlockPtr = std::unique_ptr<Block, Releaser>;

  BlockPool() = default;
  ~BlockPool();

  // For a buffer of a known size.
  BlockPtr allocateBestFit(size_t request);
  // For a container, which has a use for all the room that it gets.
  BlockPtr allocateLargest(size_t request);
  void release(Block& block) noexcept;

  size_t cachedBytes() const { return cachedBytes_; }

 private:
  struct SizeOf {
    using type = size_t;
    size_t operator()(const Block& block) const { return block.size; }
  };
  using Cache = boost::intrusive::multiset<Block, boost::intrusive::key_of_value<SizeOf>>;

  BlockPtr newBlock(size_t request);
  Block* takeCached(Cache::iterator position);

  Cache cache_;
  size_t cachedBytes_ = 0;
};

}  // namespace um
