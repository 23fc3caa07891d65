#include "script/allocators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "script/script_pool.h"

namespace qel {
namespace {

class PoolAlloc : public testing::Test {
 protected:
  char* resize(void* block, size_t oldSize, size_t newSize) {
    return static_cast<char*>(poolAlloc(&pool_, block, oldSize, newSize));
  }
  char* allocate(size_t size) { return resize(nullptr, 0, size); }

  ScriptPool pool_;
};

TEST_F(PoolAlloc, ShrinkingKeepsTheAddressAndReturnsTheTail) {
  char* block = allocate(40);
  ASSERT_EQ(allocate(1), block + 48);
  EXPECT_EQ(resize(block, 40, 20), block);
  EXPECT_EQ(resize(block, 20, 32), block);
  EXPECT_EQ(allocate(16), block + 32);
}

TEST_F(PoolAlloc, BigBlocksGoToTheHeapAndStayThere) {
  char* block = allocate(16383);
  EXPECT_TRUE(pool_.owns(block));
  block = resize(block, 16383, 16384);
  EXPECT_FALSE(pool_.owns(block));
  block = resize(block, 16384, 100);
  EXPECT_FALSE(pool_.owns(block));
  EXPECT_EQ(resize(block, 100, 0), nullptr);

  block = allocate(16384);
  EXPECT_FALSE(pool_.owns(block));
  resize(block, 16384, 0);
}

TEST_F(PoolAlloc, ReturnedRunsJoinIntoOneAgain) {
  std::vector<void*> runs(ScriptPool::kBlockUnits / 2);
  for (void*& run : runs) run = pool_.take(2);
  void* const first = runs.front();
  std::ranges::shuffle(runs, std::mt19937(1));
  for (void* run : runs) pool_.give(run, 2);
  EXPECT_EQ(pool_.take(ScriptPool::kBlockUnits), first);
}

TEST_F(PoolAlloc, BlocksKeepTheirBytesThroughRandomUse) {
  struct Slot {
    char* block = nullptr;
    std::string bytes;
  };
  std::vector<Slot> slots(500);
  std::mt19937 random(7);
  for (int step = 0; step < 30000; ++step) {
    Slot& slot = slots[random() % slots.size()];
    const size_t size = random() % (size_t{1} << random() % 16);
    ASSERT_EQ(std::string_view(slot.block, slot.bytes.size()), slot.bytes) << step;

    slot.block = resize(slot.block, slot.bytes.size(), size);
    const size_t kept = std::min(size, slot.bytes.size());
    slot.bytes.resize(size, static_cast<char>(step));
    std::copy(slot.bytes.begin() + kept, slot.bytes.end(), slot.block + kept);
    ASSERT_EQ(slot.block == nullptr, size == 0);
  }
  for (const Slot& slot : slots) resize(slot.block, slot.bytes.size(), 0);
}

}  // namespace
}  // namespace qel
