// A URL's way through a session over a million listed hosts, and the memory of that database.
#include <md5.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "harness.h"
#include "support/host.h"
#include "support/sqze_writer.h"
#include "support/ufdb_writer.h"

namespace {

// Measures URL categorisation against a base of a million hosts. A Workload, built once on first
// use, supplies the packed base, the sorted keys and 100000 URLs to the benchmarks: a plain loop
// of digests and searches as the yardstick, the same URLs through a session, and the loading of
// the base. The replaced operator new records the heap's peak, but only while load has
// watchingHeap set. The goals at the end refer to benchmarks and counters by name, so those names
// must stay in step.
bool watchingHeap = false;
size_t heapPeak = 0;

}  // namespace

// The heap can only peak right after an allocation.
[[gnu::noinline]] void* operator new(size_t size) {
  void* memory = std::malloc(size);
  if (!memory) throw std::bad_alloc();
  if (watchingHeap) heapPeak = std::max(heapPeak, qel::bench::heapInUse());
  return memory;
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace qel::bench {
namespace {

constexpr size_t kHosts = 1000000;
constexpr size_t kCategories = 20;
constexpr size_t kSets = 200;
constexpr size_t kUrls = 100000;
constexpr size_t kListedOneIn = 20;

std::string hostOf(size_t number) { return "site" + std::to_string(number) + ".example"; }

// Folds the 16 bytes of an MD5 digest into 64 bits by XOR. The list and the lookups must both use
// it, or nothing would match.
uint64_t keyOf(std::string_view text) {
  uint64_t digest[2];
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  MD5Final(reinterpret_cast<uint8_t*>(digest), &context);
  return digest[0] ^ digest[1];
}

struct Url {
  std::string text;
  std::array<std::string, 4> variants;
};

struct Workload {
  Workload() {
    test::UfdbWriter file;
    for (size_t i = 0; i < kHosts; ++i) {
      // Category and weight form kSets = 200 different pairs: i = 199 gives category 1 + 19 = 20
      // and weight 100 + 199 / 20 = 109, and i = 200 starts again at 1 and 100.
      const auto category = static_cast<uint8_t>(1 + i % kCategories);
      const auto weight = static_cast<uint8_t>(100 + i % kSets / kCategories);
      file.blackUrl(hostOf(i), {{category, weight}});
      keys.push_back(keyOf(hostOf(i)));
    }
    packedBase = test::squeeze(file.bytes());
    // The binary search in bareLookups needs the keys in order.
    std::sort(keys.begin(), keys.end());

    std::mt19937 random(1);
    for (size_t i = 0; i < kUrls; ++i) {
      // Every twentieth URL gets a host number below kHosts, which is listed; the others are
      // shifted to kHosts or above, which is not. That makes 100000 / 20 = 5000 listed URLs, the
      // count that both speed benchmarks check.
      const std::string domain = hostOf(random() % kHosts + (i % kListedOneIn == 0 ? 0 : kHosts));
      const std::string host = "news." + domain;
      const std::string directory = host + "/articles";
      const std::string page = directory + "/page" + std::to_string(i) + ".html";
      // Only the last variant, the bare domain, can match a listed host, so a listed URL counts
      // once.
      urls.push_back({"http://" + page + "?from=home", {page, directory, host, domain}});
    }
  }

  std::string packedBase;
  std::vector<uint64_t> keys;
  std::vector<Url> urls;
};

const Workload& workload() {
  // Each benchmark gets here before its timed loop starts, so building the workload is not timed.
  static const Workload instance;
  return instance;
}

void loadBase(test::Engine& engine) {
  const std::string& base = workload().packedBase;
  // The reference points into the engine's own list, so the handle that QEL_InitStorage stores
  // lands there directly.
  qel_db*& database = engine.databases().emplace_back();
  if (QEL_InitStorage(engine.get(), QEL_STORAGE_URLS, &database) != QEL_OK ||
      QEL_LoadBufferBase(database, base.data(), base.size(), 1) != QEL_OK) {
    throw std::runtime_error("the base did not load");
  }
}

void bareLookups(benchmark::State& state) {
  const Workload& work = workload();
  for (auto _ : state) {
    size_t listed = 0;
    for (const Url& url : work.urls) {
      for (const std::string& variant : url.variants) {
        listed += std::binary_search(work.keys.begin(), work.keys.end(), keyOf(variant));
      }
    }
    if (listed != kUrls / kListedOneIn) state.SkipWithError("wrong number of listed URLs");
  }
}
BENCHMARK(bareLookups)->Unit(benchmark::kMillisecond);

void analyseByUrlOnly(benchmark::State& state) {
  test::Engine engine(test::silentLog);
  loadBase(engine);
  test::Session session(engine);
  for (auto _ : state) {
    // Reports pile up in the session, so the count below holds for one pass only if they are
    // dropped first.
    session.clear();
    for (const Url& url : workload().urls) QEL_AnalyseByUrlOnly(session.get(), url.text.c_str());
    if (session.categories.size() != kUrls / kListedOneIn) {
      state.SkipWithError("wrong number of reports");
    }
  }
}
BENCHMARK(analyseByUrlOnly)->Unit(benchmark::kMillisecond);

// The peak includes the host's packed copy of the base.
void load(benchmark::State& state) {
  const size_t packedSize = workload().packedBase.size();
  for (auto _ : state) {
    test::Engine engine(test::silentLog);
    // Drops the peak of the previous iteration. The workload and the engine already exist, so
    // their memory is part of `before` and cancels out of the differences below.
    const size_t before = heapPeak = heapInUse();
    watchingHeap = true;
    loadBase(engine);
    watchingHeap = false;
    if (heapPeak < heapInUse()) state.SkipWithError("the library bypasses this operator new");
    state.counters["keys"] = kHosts;
    state.counters["sealed"] = static_cast<double>(heapInUse() - before);
    // The packed base was allocated before `before` was taken, so it has to be added back.
    state.counters["peak"] = static_cast<double>(heapPeak - before + packedSize);
  }
}
BENCHMARK(load)->Unit(benchmark::kMillisecond);

const Goal speed("QEL_AnalyseByUrlOnly: share of the speed of 4 digests and 4 searches",
                 {"bareLookups"}, {"analyseByUrlOnly"}, Bound::kAtLeast, 0.6);
// With a million keys, 10 bytes a key allow 10 MB after loading, and the next goal's 40 bytes
// allow 40 MB at the peak.
const Goal sealedMemory("URL database: bytes a key, sealed", {"load", "sealed"}, {"load", "keys"},
                        Bound::kAtMost, 10);
const Goal peakMemory("URL database: bytes a key, at the peak of loading", {"load", "peak"},
                      {"load", "keys"}, Bound::kAtMost, 40);

}  // namespace
}  // namespace qel::bench
