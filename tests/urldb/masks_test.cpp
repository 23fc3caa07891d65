#include <gmock/gmock.h>

#include <map>

#include "test_database.h"
#include "urldb/canonical_url.h"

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

struct Url {
  std::string host, path;
};

// Checks the URLs in a database of these masks, mask i in category i, as the model does, and adds
// the hits to `hits`.
void compareWithModel(const Lines& masks, const std::vector<Url>& urls, size_t& hits) {
  UfdbWriter file;
  std::map<std::string, std::pair<std::string, bool>> patterns;  // to their hit and `onHost`
  for (uint8_t i = 0; i < masks.size(); ++i) {
    file.blackMask(masks[i], {{i, 1}});
    const ModelMask model(masks[i]);
    for (const auto& pattern : model.patterns) {
      patterns.try_emplace(pattern, hitLine(masks[i], i, 1), model.onHost);
    }
  }
  const TestDatabase database(file);
  for (const auto& [host, path] : urls) {
    const um::CanonicalUrl url(host, path);
    const std::string whole = std::string(url.host()).append(url.path());
    Lines expected;
    for (const auto& [pattern, hit] : patterns) {
      expected.insert(expected.end(), waysToMatch(pattern, hit.second ? url.host() : whole),
                      hit.first);
    }
    hits += expected.size();
    ASSERT_THAT(database.check(host + path), testing::UnorderedElementsAreArray(expected))
        << "URL " << host + path;
  }
}

TEST(Masks, AgreeWithANaiveModel) {
  size_t hits = 0;
  for (uint32_t seed = 0; seed < 600; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Few and short, so that 32 cursors are enough.
    Lines masks;
    for (int i = 0; i < 4; ++i) masks.push_back(randomText(random, "aab...//**?", 1, 6));
    std::vector<Url> urls;
    for (int i = 0; i < 30; ++i) {
      urls.push_back({randomText(random, "aab..", 0, 5), '/' + randomText(random, "aab./", 0, 3)});
    }
    compareWithModel(masks, urls, hits);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(hits, 5000u);
}

// A node of the trie holds at most 255 bytes of a literal run, so longer runs are cut into nodes.
// Runs of 255, 256, 510 and 511 bytes end just at or just past a node. Where masks share the head
// of a run, the run is cut where they part, and so the masks part at a node's end or near it.
TEST(Masks, AgreeWithANaiveModelOnRunsLongerThanANode) {
  const size_t lengths[] = {255, 256, 510, 511};
  // Wildcards before the run, and at most one '*', so that 32 cursors are enough on long URLs.
  const char* heads[] = {"", "*", "?", "?*", "*.", ".", "a.b/", "*/", "a?/", "b."};
  // A text that the mask matches.
  const auto instance = [](std::mt19937& random, std::string_view mask) {
    std::string text;
    for (const char c : mask) {
      text += c == '*'   ? randomText(random, "ab.", 0, 2)
              : c == '?' ? randomText(random, "ab.", 1, 1)
                         : std::string(1, c);
    }
    return text;
  };
  size_t hits = 0;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const size_t length = seed % 5 < 4 ? lengths[seed % 5] : 256 + random() % 600;
    const std::string run = randomText(random, "aab.", length, length);

    struct Parts {
      std::string head, run, tail;
    };
    std::vector<Parts> parts;
    Lines masks;
    for (int i = 0; i < 4; ++i) {
      const size_t cuts[] = {length, length, 254, 255, 256, 257, length / 2 + random() % length};
      const size_t cut = std::min(length, cuts[random() % std::size(cuts)]);
      parts.push_back({heads[random() % std::size(heads)], run.substr(0, cut),
                       randomText(random, "ab./*?", 0, 3)});
      masks.push_back(parts.back().head + parts.back().run + parts.back().tail);
    }
    std::vector<Url> urls;
    for (int i = 0; i < 30; ++i) {
      const Parts& mask = parts[random() % parts.size()];
      std::string text = mask.run;
      // Changed, shortened or cut near where a node ends, or anywhere.
      const size_t near[] = {253, 254, 255, 256, 257, 509, 510, 511, 512, random() % text.size()};
      const size_t at = std::min(text.size() - 1, near[random() % std::size(near)]);
      switch (random() % 4) {
        case 0: text[at] = text[at] == 'a' ? 'b' : 'a'; break;
        case 1: text.erase(at, 1); break;
        case 2: text.resize(at); break;
        default: break;
      }
      text = instance(random, mask.head) + text + instance(random, mask.tail);
      const size_t slash = text.find('/');
      if (slash == text.npos) {
        urls.push_back({text, '/' + randomText(random, "aab./", 0, 3)});
      } else {
        urls.push_back({text.substr(0, slash), text.substr(slash)});
      }
    }
    compareWithModel(masks, urls, hits);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(hits, 1500u);
}

TEST(Masks, LoseTheMatchesThatNeedMoreThan32Cursors) {
  const TestDatabase database(UfdbWriter().blackMask("*a*", {{1, 1}}));
  EXPECT_EQ(database.check(std::string(20, 'a')).size(), 20u);
  // One cursor waits at the first star, and two are busy with this 'a' and the one before.
  EXPECT_EQ(database.check(std::string(1000, 'a')).size(), 29u);
}

TEST(Masks, MatchRunsLongerThanANodeAsOne) {
  for (const size_t length : {255, 256, 510, 511, 1000}) {
    SCOPED_TRACE(length);
    std::string run(length, '\0');
    for (size_t i = 0; i < length; ++i) run[i] = static_cast<char>('a' + i % 26);
    const TestDatabase database(UfdbWriter().whiteMask(run));
    EXPECT_EQ(database.check(run), Lines{"white"});
    EXPECT_EQ(database.check(run + "/any/path"), Lines{"white"});
    EXPECT_EQ(database.check(run.substr(0, length - 1)), Lines{});
    EXPECT_EQ(database.check(run + 'a'), Lines{});
    for (const size_t at : {size_t{0}, size_t{254}, size_t{255}, size_t{256}, length - 1}) {
      std::string other = run;
      other[std::min(at, length - 1)] = '.';
      EXPECT_EQ(database.check(other), Lines{}) << at;
    }
  }
}

}  // namespace
}  // namespace qel::test
