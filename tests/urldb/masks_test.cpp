#include <gmock/gmock.h>

#include <map>

#include "test_database.h"
#include "urldb/canonical_url.h"
#include "urldb/errors.h"

namespace qel::test {
namespace {

TEST(Masks, MeanWhatTheFormatPromises) {
  const struct {
    const char* mask;
    Lines matching, others;
  } cases[] = {
      {"*.a.b", {"a.b", "x.a.b/any", "www.y.x.a.b"}, {"xa.b", "c.d/x.a.b", "a.b.c"}},
      {".a.b", {"a.b", "a.b/c"}, {"x.a.b"}},
      {"a.b", {"a.b", "www.a.b/c/d"}, {"x.a.b", "a.bc"}},
      {"a.b/c", {"a.b/c", "a.b/c/", "A.B/C/d"}, {"a.b", "a.b/cd"}},
      {"a.b/c*", {"a.b/c", "a.b/cd", "a.b/c/d"}, {"a.b/d"}},
      {"*.a.b/c/", {"a.b/c", "x.a.b/c", "a.b/c/d", "x.a.b/c/d"}, {"a.b"}},
      {"*bet*", {"abet.c", "a.b/bets"}, {"a.b/?bet"}},
      {"a\\*b", {"a*b/c"}, {"axb"}},
      {"a\\", {"a\\"}, {"a"}},
      {"a**?b", {"axb", "axyzb"}, {"ab"}},
      {"?", {"a", "a/b"}, {"ab", ""}},
      {"a\x01\x02", {}, {"abc", "ab"}},
      {"A.b", {}, {"A.b"}},
      {"www.a.b", {"www.www.a.b"}, {"www.a.b"}},
      {"", {}, {"", "a"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.mask);
    const TestDatabase database(UfdbWriter().blackMask("", {{1, 1}}).blackMask(row.mask, {{2, 9}}));
    for (const auto& url : row.matching) {
      EXPECT_EQ(database.check(url), Lines{hitLine(row.mask, 2, 9)}) << url;
    }
    for (const auto& url : row.others) EXPECT_EQ(database.check(url), Lines{}) << url;
  }
}

size_t waysToMatch(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    return waysToMatch(pattern.substr(1), text) +
           (text.empty() ? 0 : waysToMatch(pattern, text.substr(1)));
  }
  if (text.empty() || (pattern[0] != '?' && pattern[0] != text[0])) return 0;
  return waysToMatch(pattern.substr(1), text.substr(1));
}

// A mask without escapes, as the plain wildcard patterns that it stands for.
struct ModelMask {
  explicit ModelMask(std::string mask) {
    for (size_t at; (at = mask.find("*?")) != mask.npos;) mask.replace(at, 2, "?*");
    for (size_t at; (at = mask.find("**")) != mask.npos;) mask.erase(at, 1);
    onHost = mask.find_first_of("/?") == mask.npos && std::ranges::count(mask, '.') >= 2 &&
             std::ranges::count(mask, '*') <= 2;

    const size_t slash = mask.find('/');
    const std::string host = mask.substr(0, slash);
    Lines hosts = {host};
    if (host.size() + (slash != mask.npos) >= 3) {
      if (host.starts_with('.')) hosts = {host.substr(1)};
      if (host.starts_with("*.")) hosts.push_back(host.substr(2));
    }
    const Lines paths = pathsOf(slash == mask.npos ? "" : mask.substr(slash + 1));
    const bool alone = !host.empty() && paths == Lines{"*"};
    for (const std::string& start : hosts) {
      if (alone) patterns.push_back(start);
      if (alone && (onHost || host.ends_with('*'))) continue;
      for (const std::string& path : paths) patterns.push_back(start + '/' + path);
    }
  }

  static Lines pathsOf(const std::string& path) {
    const auto without = [&](size_t n) { return path.substr(0, path.size() - n); };
    if (path.empty() || path == "/") return {"*"};
    if (path.ends_with("*/")) return {path};
    if (path.ends_with('/')) return {without(1), path + '*'};
    if (path.ends_with("*/*")) return {without(2)};
    if (path.ends_with("/*")) return {without(2), path};
    if (path.ends_with('*')) return {path};
    return {path, path + "/*"};
  }

  bool onHost;
  Lines patterns;
};

TEST(Masks, AgreeWithANaiveModel) {
  size_t hits = 0;
  for (uint32_t seed = 0; seed < 600; ++seed) {
    std::mt19937 random(seed);
    UfdbWriter file;
    std::map<std::string, std::pair<std::string, bool>> patterns;  // to their hit and `onHost`
    // Few and short, so that 32 cursors are enough.
    for (uint8_t i = 0; i < 4; ++i) {
      const std::string mask = randomText(random, "aab...//**?", 1, 6);
      file.blackMask(mask, {{i, 1}});
      const ModelMask model(mask);
      for (const auto& pattern : model.patterns) {
        patterns.try_emplace(pattern, hitLine(mask, i, 1), model.onHost);
      }
    }
    const TestDatabase database(file);
    for (int i = 0; i < 30; ++i) {
      const std::string host = randomText(random, "aab..", 0, 5);
      const std::string path = '/' + randomText(random, "aab./", 0, 3);
      const um::CanonicalUrl url(host, path);
      const std::string whole = std::string(url.host()).append(url.path());
      Lines expected;
      for (const auto& [pattern, hit] : patterns) {
        expected.insert(expected.end(), waysToMatch(pattern, hit.second ? url.host() : whole),
                        hit.first);
      }
      hits += expected.size();
      ASSERT_THAT(database.check(host + path), testing::UnorderedElementsAreArray(expected))
          << "seed " << seed << ", URL " << host + path;
    }
  }
  EXPECT_GT(hits, 5000u);
}

TEST(Masks, LoseTheMatchesThatNeedMoreThan32Cursors) {
  const TestDatabase database(UfdbWriter().blackMask("*a*", {{1, 1}}));
  EXPECT_EQ(database.check(std::string(20, 'a')).size(), 20u);
  // One cursor waits at the first star, and two are busy with this 'a' and the one before.
  EXPECT_EQ(database.check(std::string(1000, 'a')).size(), 29u);
}

TEST(Masks, SealOnlyWhenEveryChainFitsItsNode) {
  const std::string longest(255, 'a');
  EXPECT_EQ(TestDatabase(UfdbWriter().whiteMask(longest)).check(longest), Lines{"white"});
  EXPECT_THAT([&] { TestDatabase(UfdbWriter().whiteMask(longest + 'a')); },
              testing::ThrowsMessage<um::OutOfRangeError>(testing::StrEq("out of range")));
}

}  // namespace
}  // namespace qel::test
