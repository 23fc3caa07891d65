// The HTTP processor against bare zlib on real pages, and on streams that never reach their body.
#include <malloc.h>
#include <qelengine/qelengine.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bare_inflate.h"
#include "harness.h"
#include "support/http_messages.h"
#include "support/log_recorder.h"
#include "support/splits.h"

namespace qel::bench {
namespace {

// Half of kPieceSize, so a piece handed to the processor can span more than one chunk.
constexpr size_t kChunkSize = 8 * 1024;
constexpr size_t kEndlessSize = 2 * 1024 * 1024;

const std::string kStatus = "HTTP/1.1 200 OK\r\n";
const std::string kGzipChunked =
    kStatus + "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n";

// Owns one engine, and gives each message a new processor so that no state passes from one message
// to the next.
class Host {
 public:
  Host() { QEL_CreateEngine(nullptr, nullptr, test::silentLog, &engine_); }
  ~Host() { QEL_StopEngine(engine_); }

  // Answers the size of the output, and calls `atEnd` while the processor still lives.
  template <class AtEnd>
  size_t process(std::string_view message, AtEnd atEnd) {
    size_t total = 0;
    qel_http_processor* processor = nullptr;
    QEL_InitHttpProcessor(engine_, &processor);
    for (const std::string_view piece : test::fixedPieces(message, kPieceSize)) {
      QEL_HttpProcess(processor, piece.data(), piece.size(), &total, count);
    }
    // A null piece of size zero follows the last real one, and output from this call still counts
    // towards the total.
    QEL_HttpProcess(processor, nullptr, 0, &total, count);
    // Must come before the processor is cleared, or a heap reading would miss what the processor
    // holds.
    atEnd();
    QEL_ClearHttpProcessor(processor);
    return total;
  }
  size_t process(std::string_view message) {
    return process(message, [] {});
  }

 private:
  // Receives the caller's total as its first argument and adds up sizes without looking at the
  // bytes.
  static void count(void* total, const void*, size_t size) { *static_cast<size_t*>(total) += size; }

  qel_engine* engine_ = nullptr;
};

// Registered in this program too, because a goal can only compare figures from the same run.
BENCHMARK_CAPTURE(bareInflate, apart, Pages::kApart);

void httpProcess(benchmark::State& state) {
  Host host;
  decodePages(
      state, Pages::kApart,
      [](const std::string& page) {
        // Compressed first and chunked afterwards, so the processor has to undo the chunks before
        // it can inflate.
        return kGzipChunked + test::chunked(test::gzip(page), kChunkSize);
      },
      [&](const std::string& message) { return host.process(message); });
}
BENCHMARK(httpProcess);

const Goal kSpeed("QEL_HttpProcess, gzip and chunked: share of bare inflate's speed",
                  {"bareInflate/apart"}, {"httpProcess"}, Bound::kAtLeast, 0.85);

// `start`, then `unit` over and over, to as many times kEndlessSize as the argument says.
void endless(benchmark::State& state, const std::string& start, const std::string& unit) {
  // Built before the timed loop: 2 MiB for argument 1 and 8 MiB for argument 4.
  std::string stream = start;
  while (stream.size() < static_cast<size_t>(state.range(0)) * kEndlessSize) stream += unit;
  Host host;
  size_t heap = 0;
  for (auto _ : state) {
    ::malloc_trim(0);  // or only the larger size would pay for fresh pages
    const size_t before = heapInUse();
    // The processor is created after the first reading and still lives at the second, so the
    // difference includes its buffers. The largest difference of all iterations is kept.
    host.process(stream, [&] { heap = std::max(heap, heapInUse() - before); });
  }
  state.counters["heap"] = static_cast<double>(heap);
}

const std::string kNamedGzip =
    kStatus + "Content-Encoding: gzip\r\n\r\n\x1f\x8b\x08\x08";  // a file name follows

// Each unit leaves out what would end its part: a line feed, a blank line after the headers, or
// the zero byte that closes the file name.
BENCHMARK_CAPTURE(endless, line, kStatus, "no line feed ")->Arg(1)->Arg(4);
BENCHMARK_CAPTURE(endless, headers, kStatus, "A: 1\r\n")->Arg(1)->Arg(4);
BENCHMARK_CAPTURE(endless, name, kNamedGzip, "no zero byte ")->Arg(1)->Arg(4);

Goal linear(const std::string& name) {
  return {
      name + ": time for four times the input", {name + "/4"}, {name + "/1"}, Bound::kAtMost, 6};
}

// A processor that stored all its input would come out near 4; the limit of 1.5 leaves room only
// for small differences.
Goal flat(const std::string& name) {
  return {name + ": memory for four times the input",
          {name + "/4", "heap"},
          {name + "/1", "heap"},
          Bound::kAtMost,
          1.5};
}

// The endless line has a goal for time alone, though its heap counter is still recorded.
const Goal kEndless[] = {linear("endless/line"), linear("endless/headers"), linear("endless/name"),
                         flat("endless/headers"), flat("endless/name")};

}  // namespace
}  // namespace qel::bench
