// The first line is a URL and a text to search; the rest is a UFDB file. It is loaded between two
// good files, whose entries it must leave alone.
#include "fuzz_input.h"
#include "storage/pseudo_file.h"
#include "support/ufdb_writer.h"
#include "urldb/check_factory.h"

namespace {

using qel::fuzz::require;
using namespace um::easy;

// Long enough that no input comes upon them.
const std::string kGoodKeyword = "a keyword that only the last file lists";
const std::string kFirstHost = "a.host.that.only.the.first.file.lists";
const std::string kLastHost = "a.host.that.only.the.last.file.lists";
const std::string kGoodMask = "example/a/mask/that/only/the/last/file/lists";

struct EchoResolver : IPResolverI {
  std::vector<std::string> Resolve(const std::string& ip) override { return {"", "www.a." + ip}; }
};

void load(CheckFactoryHandle& database, std::string_view bytes) {
  qel::PseudoFile file(bytes);
  database.loadFile(file);
}

// Runs a step that may refuse the file by an exception, and answers whether it went through.
template <typename Step>
bool attempt(Step step) {
  try {
    step();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The fuzzed file may list the same URL as white, or have masks of its own for it.
void requireHit(URLCheckerI& checker, const std::string& url, uint8_t category) {
  for (const URLHit& hit : checker.Check(url, nullptr).hits) {
    if (hit.text == url) require(hit.category == category, "a good URL keeps its category");
  }
}

void requireGoodEntries(URLCheckerI& checker, KeywordMatcherI& matcher) {
  requireHit(checker, kFirstHost, 1);
  requireHit(checker, kLastHost, 2);
  requireHit(checker, kGoodMask, 3);
  const auto& matches = matcher.Match(kGoodKeyword);
  require(std::ranges::count(matches, KeywordMatch{4, 1, kGoodKeyword, 0}) == 1,
          "a good keyword keeps its category");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string first = qel::test::UfdbWriter().blackUrl(kFirstHost, {{1, 1}}).bytes();
  static const std::string last = qel::test::UfdbWriter()
                                      .blackUrl(kLastHost, {{2, 1}})
                                      .blackMask(kGoodMask, {{3, 1}})
                                      .keyword(kGoodKeyword, {{4, 1}})
                                      .bytes();
  std::string_view file = qel::fuzz::textOf(data, size);
  const std::string_view query = qel::fuzz::takeLine(file);

  auto database = CheckFactoryHandle::create();
  load(database, first);
  attempt([&] { load(database, file); });
  load(database, last);
  const bool sealed = attempt([&] { database.factory().FinishLoad(); });

  const auto checker = database.createURLChecker();
  const auto matcher = database.createKeywordMatcher();
  EchoResolver resolver;
  const URLCheckResult& result = checker->Check(query, &resolver);
  require(result.hits.empty() != (result.status == URLStatus::kBlack), "only black has hits");
  for (const KeywordMatch& match : matcher->Match(query)) {
    require(static_cast<size_t>(match.begin) < query.size(), "a match lies within the text");
  }
  if (sealed) requireGoodEntries(*checker, *matcher);
  return 0;
}
