// The main() of every benchmark program: runs its benchmarks, then prints its goals.
//
// A goal is a ratio of two figures from the same run, so it means the same on any machine. Each
// figure is the median of several interleaved repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace qel::bench {

// A benchmark's time for one iteration, or one of its counters.
struct Figure {
  std::string benchmark;
  std::string counter = {};
};

enum class Bound { kAtLeast, kAtMost };

// Define goals at namespace scope. For a share of a peer's speed, divide its time by ours.
class Goal {
 public:
  Goal(std::string label, Figure dividend, Figure divisor, Bound bound, double limit);
};

// Bytes of heap in use now, for memory figures.
size_t heapInUse();

}  // namespace qel::bench
