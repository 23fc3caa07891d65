// The whole way of a gzip response through a SEA session whose script lets all text go at once.

#include <algorithm>

#include "bare_inflate.h"
#include "hostile_pages.h"
#include "support/sample_scripts.h"

namespace qel::bench {
namespace {

constexpr char kUrl[] = "http://site.example/";
constexpr int64_t kMiB = 1024 * 1024;
const std::string kHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Encoding: gzip\r\n\r\n";

// One engine serves all benchmarks here except waitingChain. The check for databases keeps the
// script from being loaded again on later calls.
test::Engine& engine() {
  static test::Engine loaded(test::silentLog);
  if (loaded.databases().empty()) {
    test::loadChunkScript(loaded, QEL_STRATEGY_SEA,
                          "return {offset = #data, is_work_done = false}");
  }
  return loaded;
}

// Both shapes of the peer run in this program as well, since the goals below need their figures
// from the same run.
BENCHMARK_CAPTURE(bareInflate, joined, Pages::kJoined);
BENCHMARK_CAPTURE(bareInflate, apart, Pages::kApart);

void seaRewrite(benchmark::State& state, Pages shape) {
  // A single session carries all the responses, one after another, so its creation stays outside
  // the timing.
  test::Session session(engine(), QEL_STRATEGY_SEA);
  size_t output = 0;
  session.onOutput = [&](std::string_view bytes) { output += bytes.size(); };
  decodePages(
      state, shape, [](const std::string& page) { return kHead + test::gzip(page); },
      [&](const std::string& message) {
        // Starts from zero for each response, so the answer is the size of this one alone.
        // decodePages() adds the answers up and reports an error if they fall short of the
        // original pages.
        output = 0;
        session.transform(kUrl, test::fixedPieces(message, kPieceSize));
        return output;
      });
}
BENCHMARK_CAPTURE(seaRewrite, joined, Pages::kJoined);
BENCHMARK_CAPTURE(seaRewrite, apart, Pages::kApart);

// Each response also pays for two new script states.
const Goal kSpeed[] = {{"SEA rewrite, one 5 MB response: share of bare inflate's speed",
                        {"bareInflate/joined"},
                        {"seaRewrite/joined"},
                        Bound::kAtLeast,
                        0.5},
                       {"SEA rewrite, a response for each page: share of bare inflate's speed",
                        {"bareInflate/apart"},
                        {"seaRewrite/apart"},
                        Bound::kAtLeast,
                        0.5}};

// A detector chain whose script never decides holds a page back only up to the detector's limit.
constexpr int64_t kWaitingQuarter = kMiB;

void waitingChain(benchmark::State& state) {
  // Kept between calls, because the library runs this function several times and the scripts need
  // loading only once.
  static test::Engine waiting(test::silentLog);
  if (waiting.databases().empty()) {
    test::loadScripts(waiting, QEL_STRATEGY_SEA,
                      {test::mainScript("return 'text/x-wait'"),
                       test::detectorScript("text/x-wait", "return ''")});
  }
  const std::string page = hostile::noMarkup(static_cast<size_t>(state.range(0)));
  // The pieces are views into page, which must outlive them.
  const test::Pieces pieces = test::fixedPieces(page, kPieceSize);
  test::Session session(waiting, QEL_STRATEGY_SEA);
  int64_t output = 0;
  session.onOutput = [&](std::string_view bytes) { output += static_cast<int64_t>(bytes.size()); };
  for (auto _ : state) {
    output = 0;
    session.transform(kUrl, pieces);
    // The body alone has at least as many bytes as the argument says, so a smaller output means
    // that some text was lost.
    if (output < state.range(0)) return state.SkipWithError("the page was cut short");
  }
}
BENCHMARK(waitingChain)
    ->Arg(kWaitingQuarter)
    ->Arg(4 * kWaitingQuarter)
    ->Unit(benchmark::kMillisecond);

// The figures' names are built from the same constants as the arguments: 4194304 bytes against
// 1048576.
const Goal kWaiting("SEA rewrite, a chain that never decides, in the time of a quarter",
                    {"waitingChain/" + std::to_string(4 * kWaitingQuarter)},
                    {"waitingChain/" + std::to_string(kWaitingQuarter)}, Bound::kAtMost, 6);

// One response of as many MiB as the argument says: the real pages as gzip members, over and over.
void longResponse(benchmark::State& state) {
  std::string members;
  // Concatenated gzip members form a valid gzip stream, so the pieces can be sent round and round:
  // after the last piece a new member begins.
  for (const std::string& page : realPages()) members += test::gzip(page);
  const test::Pieces pieces = test::fixedPieces(members, kPieceSize);

  // Read once the compressed input is in memory, so the input is not part of the heap figure.
  const size_t before = heapInUse();
  size_t peak = 0;
  int64_t output = 0;
  test::Session session(engine(), QEL_STRATEGY_SEA);
  session.onOutput = [&](std::string_view bytes) {
    output += static_cast<int64_t>(bytes.size());
    // The heap is sampled whenever output arrives, while the session is still at work on the
    // response.
    peak = std::max(peak, heapInUse());
  };
  for (auto _ : state) {
    QEL_AnalyseAndTransformFirst(session.get(), kUrl, kHead.data(), kHead.size());
    // Counts output and not input, so the response may end in the middle of a member.
    for (size_t i = 0; output < state.range(0) * kMiB; ++i) {
      const std::string_view piece = pieces[i % pieces.size()];
      if (QEL_AnalyseAndTransformNext(session.get(), piece.data(), piece.size()) != QEL_OK) {
        return state.SkipWithError("the session gave the response up");
      }
    }
    QEL_AnalyseAndTransformLast(session.get(), nullptr, 0);
  }
  state.SetBytesProcessed(output);
  state.counters["heap"] = static_cast<double>(peak - before);
}
// One iteration only, because output is never set back to zero: a second would find its target
// already reached and send no pieces. With two repetitions the median is the larger value.
BENCHMARK(longResponse)->Arg(32)->Arg(1024)->Iterations(1)->Repetitions(2);

// The response grows 32 times, yet the peak may grow by no more than a quarter, so a session that
// kept the text would miss this goal.
const Goal kMemory("SEA rewrite: peak memory over 1 GiB against 32 MiB",
                   {"longResponse/1024", "heap"}, {"longResponse/32", "heap"}, Bound::kAtMost,
                   1.25);

}  // namespace
}  // namespace qel::bench
