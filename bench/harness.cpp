/*
 * Collects goals while static objects are built, then runs the benchmarks and judges the goals by
 * what was measured. Goal constructors append rows to one shared list; the reporter stores the
 * time and counters of each repetition under the benchmark's name. Once the run is over, main()
 * has the reporter look up both figures of a row and print the ratio of their medians. Goals must
 * therefore be constructed before main() reaches its printing loop.
 */
#include "harness.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace qel::bench {
namespace {

struct GoalRow {
  std::string label;
  Figure dividend;
  Figure divisor;
  Bound bound;
  double limit;
};

// A local static is built on first use, so goals in other source files can register during static
// initialisation, whatever order those files come in.
std::vector<GoalRow>& goals() {
  static std::vector<GoalRow> rows;
  return rows;
}

// Sorts its own copy. An even count gives the upper of the two middle values, and an empty vector
// is not allowed; keep() stores at least one value under each key it creates.
double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// Keeps every value of every figure, and shows only the medians.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  GoalReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Only a benchmark's error changes the exit status; a missed goal is just printed.
      failed_ |= run.error_occurred;
      if (run.error_occurred || run.aggregate_name == "median") ConsoleReporter::ReportRuns({run});
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const benchmark::BenchmarkName& name = run.run_name;
      // Only the function name and arguments form the key, so suffixes for iterations or
      // repetitions must not appear in a goal's figures.
      const std::string key = name.function_name + (name.args.empty() ? "" : "/") + name.args;
      // Accumulated time over iterations gives seconds for one iteration, whatever unit the
      // benchmark displays. The empty counter name stands for time.
      keep({key}, run.cpu_accumulated_time / static_cast<double>(run.iterations));
      for (const auto& [counter, value] : run.counters) keep({key, counter}, value);
    }
  }

  void print(const GoalRow& goal) const {
    const auto dividend = values_.find({goal.dividend.benchmark, goal.dividend.counter});
    const auto divisor = values_.find({goal.divisor.benchmark, goal.divisor.counter});
    // A benchmark left out by a command-line filter ends up here, and so does a misspelt figure
    // name.
    if (dividend == values_.end() || divisor == values_.end()) {
      std::printf("goal  %-72s not measured\n", goal.label.c_str());
      return;
    }
    const double ratio = median(dividend->second) / median(divisor->second);
    const bool atLeast = goal.bound == Bound::kAtLeast;
    const bool met = atLeast ? ratio >= goal.limit : ratio <= goal.limit;
    std::printf("goal  %-72s %6.2f  (%s %.2f)  %s\n", goal.label.c_str(), ratio,
                atLeast ? "at least" : "at most", goal.limit, met ? "met" : "MISSED");
  }

  bool failed() const { return failed_; }

 private:
  void keep(const Figure& figure, double value) {
    values_[{figure.benchmark, figure.counter}].push_back(value);
  }

  std::map<std::pair<std::string, std::string>, std::vector<double>> values_;
  bool failed_ = false;
};

}  // namespace

Goal::Goal(std::string label, Figure dividend, Figure divisor, Bound bound, double limit) {
  goals().push_back({std::move(label), std::move(dividend), std::move(divisor), bound, limit});
}

size_t heapInUse() {
  // Large blocks that malloc maps directly are counted apart from the arenas, so both fields are
  // needed.
  const struct mallinfo2 heap = ::mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

}  // namespace qel::bench

int main(int argc, char** argv) {
  // Defaults come first, so that the command line overrides them.
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  char duration[] = "--benchmark_min_time=0.2";
  std::vector<char*> arguments = {argv[0], repetitions, interleaving, duration};
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  // Initialize() takes the flags it knows out of the list and lowers count; anything left over is
  // an error.
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;

  qel::bench::GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& goal : qel::bench::goals()) reporter.print(goal);
  return reporter.failed() ? 1 : 0;
}
