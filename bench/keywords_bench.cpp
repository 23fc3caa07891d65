// The storage's keyword query against Hyperscan's scan for the same literals.
#include <hs.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include "engine/ascii.h"
#include "engine/engine.h"
#include "harness.h"
#include "pages.h"
#include "storage/rud_db.h"
#include "support/log_recorder.h"
#include "support/ufdb_writer.h"

namespace qel::bench {
namespace {

// The word list must be installed and hold at least kKeywords suitable words, or pickKeywords()
// throws.
constexpr const char* kDictionary = "/usr/share/dict/american-english";
constexpr size_t kKeywords = 20000;
constexpr size_t kLeastLetters = 8;

// Spread evenly over the alphabet.
std::vector<std::string> pickKeywords() {
  std::vector<std::string> words;
  std::ifstream dictionary(kDictionary);
  for (std::string word; std::getline(dictionary, word);) {
    // textOf() lowers the pages, so a keyword with a capital could never match. Words with
    // apostrophes or accents drop out as well.
    const bool plain = std::ranges::all_of(word, [](char c) { return c >= 'a' && c <= 'z'; });
    if (plain && word.size() >= kLeastLetters) words.push_back(word);
  }
  if (words.size() < kKeywords) throw std::runtime_error("the dictionary is missing");
  std::vector<std::string> keywords;
  // With 50,000 words the indices run 0, 2, 5, 7 and so on. The check above keeps the step at one
  // or more, so no position is taken twice.
  for (size_t i = 0; i < kKeywords; ++i) keywords.push_back(words[i * words.size() / kKeywords]);
  return keywords;
}

// In lower case, with one space for each run of tags and white space.
std::string textOf(std::string_view page) {
  std::string text;
  bool inTag = false;
  for (const char c : page) {
    // The opening bracket sets the flag before the test and the closing one clears it after, so
    // both count as part of the tag: "a<b>c" becomes "a c". Text between a pair of script tags is
    // kept.
    if (c == '<') inTag = true;
    if (!inTag && !isAsciiSpace(c)) {
      text += toAsciiLower(c);
    } else if (!text.ends_with(' ')) {
      text += ' ';
    }
    if (c == '>') inTag = false;
  }
  return text;
}

// The constructor's body runs after the member initialisers below, so texts and bytes are ready
// when it fills them.
struct Workload {
  Workload() {
    for (const std::string& page : realPages()) bytes += texts.emplace_back(textOf(page)).size();
  }

  std::vector<std::string> keywords = pickKeywords();
  std::vector<std::string> texts;
  size_t bytes = 0;
};

// Built on first use and shared, so both benchmarks search the same texts for the same keywords.
const Workload& workload() {
  static const Workload instance;
  return instance;
}

// `scan` answers the number of matches in one text.
template <typename Scan>
void measure(benchmark::State& state, size_t memory, Scan scan) {
  size_t matches = 0;
  for (auto _ : state) {
    // Set back for each iteration, so the counter gives the matches of one pass over the texts.
    matches = 0;
    for (const std::string& text : workload().texts) matches += scan(text);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(workload().bytes));
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["memory"] = static_cast<double>(memory);
}

void keywordQuery(benchmark::State& state) {
  // With both stars a keyword matches wherever the peer's literal does.
  test::UfdbWriter file;
  for (const std::string& word : workload().keywords) file.keyword('*' + word + '*', {{1, 10}});
  const std::string base = file.bytes();

  qel_engine* engine = nullptr;
  if (createEngine(nullptr, test::silentLog, &engine) != QEL_OK)
    throw std::runtime_error("no engine");
  // Declared before the storage, which is built on this engine, so that the storage is destroyed
  // first.
  const std::unique_ptr<qel_engine, decltype(&stopEngine)> engineOwner(engine, stopEngine);
  // Read after the engine and the packed base exist, so the memory figure covers just what the
  // storage allocates as it loads.
  const size_t before = heapInUse();
  const auto storage = std::make_unique<RudDB>(*engine, FileNaming());
  if (storage->loadUnpackedBufferBase(base, true) != QEL_OK) throw std::runtime_error("no base");

  QueryResults results;
  measure(state, heapInUse() - before, [&](const std::string& text) {
    storage->query(text, QueryKind::kKeywords, results);
    return results.size();
  });
}
BENCHMARK(keywordQuery)->Unit(benchmark::kMillisecond);

// The pointers borrow from words, which must stay alive during the call. Lengths are passed
// explicitly, ids are positions in the list, and the caller owns the database.
hs_database_t* compileLiterals(const std::vector<std::string>& words) {
  std::vector<const char*> literals;
  std::vector<size_t> lengths;
  for (const std::string& word : words) {
    literals.push_back(word.c_str());
    lengths.push_back(word.size());
  }
  std::vector<unsigned> ids(words.size());
  std::iota(ids.begin(), ids.end(), 0);
  // With no flags set, Hyperscan reports every match, so a keyword that occurs twice in a text
  // counts twice.
  const std::vector<unsigned> flags(words.size());
  hs_database_t* database = nullptr;
  hs_compile_error_t* error = nullptr;
  if (hs_compile_lit_multi(literals.data(), flags.data(), ids.data(), lengths.data(), ids.size(),
                           HS_MODE_BLOCK, nullptr, &database, &error) != HS_SUCCESS) {
    throw std::runtime_error(error->message);
  }
  return database;
}

int countMatch(unsigned, unsigned long long, unsigned long long, unsigned, void* count) {
  ++*static_cast<size_t*>(count);
  // Any other value would tell Hyperscan to stop the scan.
  return 0;
}

void hyperscan(benchmark::State& state) {
  // Compiled once, since the library may call this function many times to settle the iterations
  // and for each repetition.
  static const hs_database_t* const database = compileLiterals(workload().keywords);
  size_t memory = 0;
  // The size of the database alone; the scratch space is not included.
  hs_database_size(database, &memory);
  hs_scratch_t* scratch = nullptr;
  hs_alloc_scratch(database, &scratch);
  measure(state, memory, [&](const std::string& text) {
    size_t matches = 0;
    hs_scan(database, text.data(), text.size(), 0, scratch, countMatch, &matches);
    return matches;
  });
  hs_free_scratch(scratch);
}
BENCHMARK(hyperscan)->Unit(benchmark::kMillisecond);

// The limit of 0.18 allows the query about 5.5 times Hyperscan's time.
const Goal speed("keyword query: share of Hyperscan's speed", {"hyperscan"}, {"keywordQuery"},
                 Bound::kAtLeast, 0.18);
// Here our own figure is the dividend, because less memory is better.
const Goal memory("keyword query: share of Hyperscan's memory", {"keywordQuery", "memory"},
                  {"hyperscan", "memory"}, Bound::kAtMost, 1.0 / 3);

}  // namespace
}  // namespace qel::bench
