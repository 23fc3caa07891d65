// Whole sessions. The input is a line of options, a line with the URL (empty for none), a line of
// piece sizes, and the stream.
//
// The options start with the strategy's digit. Then each letter changes one thing:
//   a  analyse only          b  report at the end only    c  clean headers    e  UTF-16 properties
//   h  the host says stop    n  no post-filter            r  raw input        u  URL research only
//
// A new session and one that has been left in the middle of the same stream must agree.

#include <map>
#include <tuple>

#include "fuzz_input.h"
#include "support/host.h"
#include "support/sample_scripts.h"

namespace qel::fuzz {
namespace {

constexpr int kStrategyCount = QEL_STRATEGY_WM;

test::Engine& engineFor(QEL_StrategyType strategy) {
  static std::map<QEL_StrategyType, test::Engine> engines;
  const auto [entry, isNew] = engines.try_emplace(strategy, test::silentLog);
  if (isNew) test::loadSampleBases(entry->second, strategy);
  return entry->second;
}

struct Page {
  QEL_StrategyType strategy;
  std::string_view options;
  std::string url;
  test::Pieces pieces;

  bool has(char option) const { return options.find(option) != options.npos; }
};

void configure(test::Session& session, const Page& page) {
  session.set(QEL_OPT_ASAP_CATEGORIZATION, !page.has('b'));
  session.set(QEL_OPT_CLEAN_HEADERS, page.has('c'));
  session.set(QEL_OPT_POST_FILTER, !page.has('n'));
  session.set(QEL_OPT_SKIP_INPUT_FILTER, page.has('r'));
  if (page.has('u')) session.set(QEL_OPT_RESEARCH_LEVEL, QEL_RESEARCH_URL_ONLY);
  if (page.has('e'))
    QEL_SetSessionOptionString(session.get(), QEL_OPT_OUTPUT_ENCODING, "utf-16", 1);
  session.onItem = [](PropertyList* item) {
    const std::string subject = test::property(item, QEL_PT_SN_MESSAGE_SUBJECT);
    QEL_SetPropertyValueEx(item, QEL_PT_SN_MESSAGE_SUBJECT, subject.data(), subject.size() / 2);
  };
}

void abandon(test::Session& session, const Page& page) {
  const auto first = page.has('a') ? QEL_AnalyseByContentFirst : QEL_AnalyseAndTransformFirst;
  first(session.get(), nullptr, nullptr, 0);
  for (size_t i = 0; i < (page.pieces.size() + 1) / 2; ++i) {
    QEL_AnalyseByContentNext(session.get(), page.pieces[i].data(), page.pieces[i].size());
  }
  session.clear();
}

auto run(const Page& page, bool used) {
  test::Session session(engineFor(page.strategy), page.strategy);
  configure(session, page);
  if (used) abandon(session, page);

  session.answer = page.has('h') ? QEL_ANSWER_STOP : QEL_ANSWER_CONTINUE;
  if (!page.url.empty()) QEL_AnalyseComplete(session.get(), page.url.c_str());
  const auto codes = page.has('a') ? session.analyse(nullptr, page.pieces)
                                   : session.transform(nullptr, page.pieces);
  return std::tuple(codes, session.categories, session.itemEvents, session.output);
}

void check(std::string_view input) {
  Page page;
  page.options = takeLine(input);
  if (page.options.empty()) return;
  page.strategy = static_cast<QEL_StrategyType>(
      QEL_STRATEGY_LEGACY + static_cast<uint8_t>(page.options[0] - '1') % kStrategyCount);
  page.url = takeLine(input);
  const std::string_view sizes = takeLine(input);
  page.pieces = cutIntoPieces(input, sizes);
  require(run(page, false) == run(page, true), "a used session treats a page as a new one does");
}

}  // namespace
}  // namespace qel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel::fuzz::check(qel::fuzz::textOf(data, size));
  return 0;
}
