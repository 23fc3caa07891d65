// A check factory whose answers are short texts, so that tests can be tables.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "storage/pseudo_file.h"
#include "support/ufdb_writer.h"
#include "urldb/check_factory.h"

namespace qel::test {

using Lines = std::vector<std::string>;

// "text category:weight"
inline std::string hitLine(const std::string& text, size_t category, size_t weight) {
  return text + ' ' + std::to_string(category) + ':' + std::to_string(weight);
}

// Holds one factory through its handle. After default construction, load the files first, then
// call seal() once, and only then check or match.
class TestDatabase {
 public:
  TestDatabase() = default;
  // Sealed, with this one file.
  explicit TestDatabase(const UfdbWriter& file) {
    // A file that does not load throws here, so a broken fixture cannot pass for a database
    // without hits.
    if (load(file.bytes()) != um::easy::LoadResult::kLoaded) throw std::logic_error("not loaded");
    seal();
  }

  um::easy::CheckFactoryI& factory() { return handle_.factory(); }
  um::easy::LoadResult load(std::string_view bytes) {
    PseudoFile file(bytes);
    return handle_.loadFile(file);
  }
  void seal() { factory().FinishLoad(); }

  // "white", or a line for each hit.
  Lines check(std::string_view url, um::easy::IPResolverI* resolver = nullptr) const {
    // Hits are copied into strings while the checker is still alive, so the lines may outlive it.
    const auto checker = handle_.createURLChecker();
    const um::easy::URLCheckResult& result = checker->Check(url, resolver);
    Lines lines;
    if (result.status == um::easy::URLStatus::kWhite) lines.push_back("white");
    for (const auto& hit : result.hits)
      lines.push_back(hitLine(hit.text, hit.category, hit.weight));
    // There must be lines exactly when the status is not kNotListed. A mismatch adds a line that
    // no table expects, so tests that compare only lines also test the status.
    if (lines.empty() != (result.status == um::easy::URLStatus::kNotListed)) {
      lines.push_back("wrong status");
    }
    return lines;
  }

  // "begin text category:weight" for each match.
  Lines match(std::string_view text) const {
    const auto matcher = handle_.createKeywordMatcher();
    Lines lines;
    for (const auto& match : matcher->Match(text)) {
      lines.push_back(std::to_string(match.begin) + ' ' +
                      hitLine(match.text, match.category, match.weight));
    }
    return lines;
  }

 private:
  um::easy::CheckFactoryHandle handle_ = um::easy::CheckFactoryHandle::create();
};

// Needs least <= most and a non-empty alphabet. Repeated letters are likelier: in "aab.." an 'a'
// comes up two times in five. Plain remainders of mt19937 make a seed give the same text with
// every standard library, which the standard distributions do not promise.
inline std::string randomText(std::mt19937& random, std::string_view alphabet, size_t least,
                              size_t most) {
  std::string text(least + random() % (most - least + 1), '\0');
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

}  // namespace qel::test
