/*
 * Checks the block pool and the containers built on it, mostly against a standard container given
 * the same random numbers from a fixed seed. Blocks return to the pool when their pointer goes,
 * and the containers hold on to the pool they are given, so each test declares the pool first and
 * destroys it last.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "urldb/chunk_queue.h"
#include "urldb/packed_uint_array.h"
#include "urldb/zip_iterator.h"

namespace um {
namespace {

// As 32-bit values these take 200000 bytes, over three times the 65536 of the smallest block.
constexpr uint32_t kSeveralChunks = 50000;

TEST(BlockPool, RoundsSizesAndReusesTheBlockThatSuits) {
  BlockPool pool;
  auto small = pool.allocateBestFit(1);
  auto middle = pool.allocateBestFit(70000);
  auto large = pool.allocateBestFit(200000);
  // The round totals include the block's own header; `size` counts only the bytes behind it.
  EXPECT_EQ(small->size + sizeof(Block), 65536u);
  EXPECT_EQ(middle->size + sizeof(Block), 71680u);

  // The addresses are noted before the blocks are given back, and serve only for comparison.
  const Block* const blocks[] = {small.get(), middle.get(), large.get()};
  small = nullptr, middle = nullptr, large = nullptr;
  // Each block taken here is a temporary that returns to the cache at the end of its statement, so
  // all three are on offer again for the next. The small one cannot hold 66000 bytes, so the best
  // fit is the middle one, while the last of the three requests takes the large one though all
  // would do.
  EXPECT_EQ(pool.allocateBestFit(100).get(), blocks[0]);
  EXPECT_EQ(pool.allocateBestFit(66000).get(), blocks[1]);
  EXPECT_EQ(pool.allocateLargest(100).get(), blocks[2]);
  EXPECT_GE(pool.allocateLargest(300000)->size, 300000u);
}

TEST(BlockPool, BoundsItsCache) {
  BlockPool pool;
  std::vector<BlockPool::BlockPtr> blocks;
  blocks.push_back(pool.allocateBestFit(1));
  while (blocks.size() < 17) blocks.push_back(pool.allocateBestFit(70000));
  // Seventeen blocks go back, one small and sixteen of the middle size. The expected sum leaves
  // out the small one, so the cache keeps sixteen and drops the smallest.
  const size_t allButTheSmallest = 16 * blocks.back()->size;
  blocks.clear();
  EXPECT_EQ(pool.cachedBytes(), allButTheSmallest);

  // A block this large is given back at once, and must neither stay in the cache nor push out what
  // is there.
  pool.allocateBestFit(BlockPool::kMaxCachedBytes);
  EXPECT_EQ(pool.cachedBytes(), allButTheSmallest);
}

TEST(ChunkQueue, AgreesWithADequeAndGivesChunksBack) {
  BlockPool pool;
  ChunkQueue queue(pool);
  std::deque<uint32_t> model;
  std::mt19937 random(1);
  for (int round = 0; round < 8; ++round) {
    for (size_t n = random() % kSeveralChunks; n > 0; --n) queue.push(model.emplace_back(random()));
    // Odd rounds drain the queue and even ones leave a random rest, so later pushes start both
    // from an empty queue and from the middle of a chunk.
    const size_t left = round % 2 ? 0 : random() % model.size();
    for (; model.size() > left; model.pop_front()) ASSERT_EQ(queue.pop(), model.front());
    ASSERT_EQ(queue.size(), model.size());
  }
  // The last round is odd, so the queue is empty here. One push must then take a block from the
  // cache, and the pop that empties the queue must return it.
  const size_t cached = pool.cachedBytes();
  queue.push(1);
  EXPECT_LT(pool.cachedBytes(), cached);
  queue.pop();
  EXPECT_EQ(pool.cachedBytes(), cached);
}

TEST(StackArena, PopsInReverseAcrossChunks) {
  BlockPool pool;
  StackArena<uint64_t> stack(pool);
  for (uint64_t i = 0; i < kSeveralChunks; ++i) stack.push(i);
  // The test comes before the decrement, so the unsigned index runs from 49999 down to 0 without
  // wrapping.
  for (uint64_t i = kSeveralChunks; i-- > 0;) ASSERT_EQ(stack.pop(), i);
  EXPECT_TRUE(stack.empty());
}

TEST(ZipIterator, KeepsValuesWithTheirKeysAcrossUnequalChunks) {
  const auto byKey = [](const auto& a, const auto& b) { return a.key < b.key; };
  for (const bool byHeap : {false, true}) {  // std::sort falls back on a heap for hostile keys
    BlockPool pool;
    // Leaves a block of at least 90000 bytes in the cache, so that the queue can start with a
    // chunk larger than its later ones.
    pool.allocateBestFit(90000);
    ChunkQueue values(pool);
    std::vector<uint64_t> keys;
    std::mt19937 random(2);
    while (keys.size() < kSeveralChunks) values.push(~keys.emplace_back(random()));

    // Each value is the complement of its key cut to 32 bits, so after sorting it still tells
    // which key it came with.
    const ZipIterator first(keys.data(), values.front());
    if (byHeap) {
      // With its middle at the end of the range, partial_sort sorts everything by heap.
      std::partial_sort(first, first + kSeveralChunks, first + kSeveralChunks, byKey);
    } else {
      std::sort(first, first + kSeveralChunks, byKey);
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Sorted keys alone would not show values that stayed behind; this compares each pair.
    for (const uint64_t key : keys) ASSERT_EQ(values.pop(), static_cast<uint32_t>(~key));
  }
}

TEST(PackedUIntArray, HoldsValuesOfEveryWidth) {
  BlockPool pool;
  std::mt19937 random(3);
  for (uint32_t width = 0; width < 32; ++width) {
    const uint32_t largest = (1u << width) - 1;
    // Starting with the largest value of the width, 7 for width 3, forces exactly that width even
    // if the random values are all smaller. Width 0 holds nothing but zeros.
    std::vector<uint32_t> model = {largest};
    while (model.size() < 100) model.push_back(random() & largest);
    ChunkQueue queue(pool);
    for (const uint32_t value : model) queue.push(value);

    const PackedUIntArray array = PackedUIntArray::pack(queue);
    EXPECT_EQ(array.width(), width);
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(array.get(i), model[i]) << width;
    // An index past the end answers all ones, which no value of 31 bits or fewer can equal.
    EXPECT_EQ(array.get(model.size()), 0xFFFFFFFF);
  }
  EXPECT_THROW(PackedUIntArray(32, 1, 0), std::out_of_range);
}

}  // namespace
}  // namespace um
