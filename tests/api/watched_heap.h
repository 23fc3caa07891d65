// Stands in front of the process's allocator, for the library and for all that it is built on.
// For programs with one thread.
#pragma once

#include <cstddef>

namespace qel::test {

size_t liveBlocks();
size_t liveBytes();

// While it lives, the allocation after `successes` others fails, and if `lasting`, all later ones.
class FailingHeap {
 public:
  FailingHeap(size_t successes, bool lasting);
  ~FailingHeap();

  bool hasFailed() const;
};

}  // namespace qel::test
