// Under the legacy strategy a hostile page must take time in proportion to its size.
//
// The first half of a page comes at once and the second in tiny pieces, so that both a search that
// backtracks and one that starts again with each piece would show.
#include <qelengine/qelengine.h>

#include <string>

#include "harness.h"
#include "hostile_pages.h"
#include "support/host.h"
#include "support/ufdb_writer.h"

namespace qel::bench {
namespace {

using hostile::inHead;
using hostile::repeated;

constexpr int kQuarterSize = 128 << 10;
constexpr int kFullSize = 4 * kQuarterSize;
constexpr size_t kTinyPiece = 3;

std::string inHeader(const std::string& text) {
  return std::string(hostile::kHeaderLines) + text + "\r\n\r\n<html>";
}

// Long runs of an opening, each spoilt only by its last bytes. One ends within the first half.
std::string spoiltRuns(std::string_view opening, size_t size) {
  return inHead(repeated(repeated(opening, size / 3) + "\"x>", size));
}

// What only the detector and the keyword analysers would stumble over.
constexpr HostilePage kLegacyPages[] = {
    {"open_comments",
     [](size_t size) {
       return inHead(repeated("<!--<meta http-equiv=content-type content=charset=x>", size));
     }},
    {"open_charsets", [](size_t size) { return spoiltRuns("<meta content=charset=", size); }},
    {"open_keywords", [](size_t size) { return spoiltRuns("<meta name=robots content=", size); }},
    {"titles", [](size_t size) { return inHead(repeated("<title>", size)); }},
    {"blank_tags",
     [](size_t size) {
       const std::string blanks(size / 4, ' ');
       return inHead("<meta content=charset=" + blanks + "><a href" + blanks + "href=x><" + blanks +
                     "/" + blanks);
     }},
    {"one_header_line", [](size_t size) { return inHeader(repeated("content-type:", size)); }},
    {"blank_header_line",
     [](size_t size) { return inHeader("Content-Type:" + std::string(size, ' ') + "x y"); }},
};

// The strategy leaves a response with a status line alone, so these stand in for its header lines.
constexpr struct {
  const char* name;
  const char* lines;
} kHeaders[] = {
    {"bare", ""},                                                // the detector collects everything
    {"declared", "Content-Type: text/html; charset=utf-8\r\n"},  // the analysers see every piece
    {"undeclared", "Content-Type: text/html\r\n"},  // the detector searches the content
};

void analysePage(benchmark::State& state, const HostilePage& hostilePage, const char* header) {
  const std::string page =
      hostilePage.make(state.range(0)).replace(0, hostile::kHeaderLines.size(), header);
  const std::string_view firstHalf = std::string_view(page).substr(0, page.size() / 2);
  test::Pieces pieces =
      test::fixedPieces(std::string_view(page).substr(firstHalf.size()), kTinyPiece);
  pieces.insert(pieces.begin(), firstHalf);

  test::Engine engine(test::silentLog);
  engine.load(QEL_STORAGE_URLS, test::UfdbWriter().keyword("link", {{1, 10}}).bytes());
  test::Session session(engine);
  // The filter would join the pieces of a header line.
  session.set(QEL_OPT_SKIP_INPUT_FILTER, 1);
  for (auto _ : state) benchmark::DoNotOptimize(session.analyse(nullptr, pieces));
}

void addGoals(const HostilePage& page) {
  for (const auto& header : kHeaders) {
    const std::string name = std::string(page.name) + "_" + header.name;
    benchmark::RegisterBenchmark(name.c_str(), analysePage, page, header.lines)
        ->Arg(kQuarterSize)
        ->Arg(kFullSize)
        ->Unit(benchmark::kMillisecond);
    Goal("legacy strategy, " + name + ", in the time of a quarter",
         {name + "/" + std::to_string(kFullSize)}, {name + "/" + std::to_string(kQuarterSize)},
         Bound::kAtMost, 6);
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const HostilePage& page : kHostilePages) addGoals(page);
  for (const HostilePage& page : kLegacyPages) addGoals(page);
  return true;
}();

}  // namespace
}  // namespace qel::bench
