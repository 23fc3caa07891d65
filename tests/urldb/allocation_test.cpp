// A program of its own, since it replaces operator new.
#include <gmock/gmock.h>

#include <cstdlib>

#include "sample_file.h"

namespace {

constexpr long kNever = -1;
long allocationsBeforeFailure = kNever;

}  // namespace

// Out of line, or the compiler takes the pairs of new and free for mismatches.
[[gnu::noinline]] void* operator new(size_t size) {
  if (allocationsBeforeFailure != kNever && allocationsBeforeFailure-- == 0) throw std::bad_alloc();
  return std::malloc(size);
}
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace qel::test {
namespace {

// Fails each allocation of a load and its sealing in turn, then goes on with another file.
void failEachAllocation(const std::string& bytes) {
  const SampleFile before(1), after(3);
  for (long allowed = 0;; ++allowed) {
    SCOPED_TRACE(allowed);
    TestDatabase database;
    database.load(before.bytes());
    allocationsBeforeFailure = allowed;
    try {
      database.load(bytes);
      database.seal();
      ASSERT_NE(std::exchange(allocationsBeforeFailure, kNever), kNever) << "failure was hidden";
      EXPECT_GT(allowed, 0);
      return;
    } catch (const std::bad_alloc&) {
      EXPECT_EQ(before.foundIn(database), Lines{});
    }
    database.load(after.bytes());
    database.seal();
    EXPECT_EQ(before.foundIn(database), before.entries());
    EXPECT_EQ(after.foundIn(database), after.entries());
    EXPECT_THAT(SampleFile(2).foundIn(database), testing::IsSubsetOf(SampleFile(2).entries()));
  }
}

TEST(FailedAllocation, NeverShiftsCategories) {
  failEachAllocation(SampleFile(2).bytes());

  // Enough of everything to outgrow the first block or the reserve of each container.
  UfdbWriter large;
  for (int i = 0; i < 17000; ++i) large.blackUrl(std::to_string(i), {{1, 1}});
  for (int i = 0; i < 300; ++i) {
    const Categories set(30, {uint8_t(i), uint8_t(i >> 8)});
    const std::string name = std::to_string(i) + std::string(220, 'x');
    large.blackUrl(name, set).blackMask(name, set).keyword(name.substr(0, 5), set);
  }
  failEachAllocation(large.bytes());
}

}  // namespace
}  // namespace qel::test
