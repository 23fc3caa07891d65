/*
 * Tests the way from a URL to its verdict: the key hash, the variants of the canonical form that
 * are looked up, the precedence between white, black, keys and masks, and the names of numeric
 * hosts. Most tests build a small database, check URLs against it and compare the resulting lines,
 * order included. The last one loads thousands of hosts from several files to test that their
 * category sets stay apart.
 */
#include <gtest/gtest.h>

#include "test_database.h"
#include "urldb/canonical_url.h"
#include "urldb/parsed_url.h"
#include "urldb/url_hash_table.h"

namespace qel::test {
namespace {

// Gives the same names for whatever address it is asked about, and records the questions so that a
// test can see whether and how it was asked.
struct Resolver : um::easy::IPResolverI {
  Lines names;
  Lines asked;

  Lines Resolve(const std::string& ip) override {
    asked.push_back(ip);
    return names;
  }
};

// Each half of the digest is read as a little-endian number, so the bytes 90 01 .. b0 become
// 0xb0..0190, and the two halves are XORed.
TEST(UrlCheck, KeyIsTheFoldedDigest) {
  // MD5("abc") is 900150983cd24fb0 d6963f7d28e17f72.
  EXPECT_EQ(um::db::FoldedMd5("abc"), 0xb04fd23c98500190 ^ 0x727fe1287d3f96d6);
}

// The order is the whole path, its parent, the bare host, then the last two labels, without
// repeats. Levels between are skipped: a.b.c.d/e/f/g gives neither a.b.c.d/e nor b.c.d. Escapes
// are decoded once, after the query is cut and trailing dots are dropped, so %2541 ends as %41 and
// the dot from %2e stays.
TEST(UrlCheck, DerivesVariantsFromTheCanonicalForm) {
  const std::pair<const char*, Lines> cases[] = {
      {"", {}},
      {"http://u@WWW.A.B:80/C/d/", {"a.b/c/d", "a.b/c", "a.b"}},
      {"www.www.a.b", {"www.a.b", "a.b"}},
      {"a.b.c.d/e/f/g", {"a.b.c.d/e/f/g", "a.b.c.d/e/f", "a.b.c.d", "c.d"}},
      {".a.b", {".a.b"}},
      {"a.b../", {"a.b"}},
      {"a.b%2e", {"a.b.", "b."}},
      {"a.b/c?x=/1#f", {"a.b/c", "a.b"}},
      {"a.b/c#f?/", {"a.b/c", "a.b"}},
      {"a.b///c//d", {"a.b/c//d", "a.b/c/", "a.b"}},
      {"a.b/c//", {"a.b/c/", "a.b"}},
      {"a.b/c%2F", {"a.b/c", "a.b"}},
      {"a.b/c/d%3Fe/f", {"a.b/c/d?e/f", "a.b/c", "a.b"}},
      {"a.b/%41%20%23%00\xE9{~\\", {"a.b/a%u0020%u0023%u0000%u00e9%u007b~\\", "a.b"}},
      {"a.b/%2541%-1%4g%4", {"a.b/%41%-1%4g%4", "a.b"}},
      {"//a.b/c", {"/a.b/c", "/a.b"}},
  };
  for (const auto& [text, expected] : cases) {
    const um::ParsedURL parsed(text);
    const um::CanonicalUrl url(parsed.host, parsed.rest);
    const auto variants = url.variants();
    EXPECT_EQ(Lines(variants.begin(), variants.end()), expected) << text;
  }
}

TEST(UrlCheck, WhiteBeatsBlackAndAKeyBeatsMasks) {
  const TestDatabase database(UfdbWriter()
                                  .blackUrl("a.b", {{3, 50}, {1, 20}, {1, 10}})
                                  .blackUrl("x.a.b/dir", {{2, 2}})
                                  .blackUrl("good.a.b/bad", {{4, 4}})
                                  .whiteUrl("good.a.b")
                                  .whiteMask("*/help")
                                  .blackMask("*/dir", {{5, 5}})
                                  .blackMask("*.c.d", {{6, 6}, {7, 7}}));
  const std::pair<const char*, Lines> cases[] = {
      {"http://x.a.b/other", {"a.b 1:10", "a.b 1:20", "a.b 3:50"}},
      {"x.a.b/dir/page", {"x.a.b/dir 2:2"}},
      {"good.a.b/bad", {"white"}},
      {"a.b/help", {"white"}},
      {"x.c.d/dir", {"*.c.d 6:6", "*.c.d 7:7", "*/dir 5:5"}},
      {"e.f", {}},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(database.check(url), expected) << url;
}

TEST(UrlCheck, TriesTheNamesOfANumericHost) {
  const TestDatabase database(UfdbWriter()
                                  .blackUrl("1.2.3.4", {{1, 1}})
                                  .blackUrl("a.b/%u0020", {{2, 2}})
                                  .blackMask("c.d", {{3, 3}})
                                  .whiteUrl("good.b")
                                  .whiteMask("*.fine.b")
                                  .whiteUrl("5.6.7.8"));
  const struct {
    const char* url;
    Lines names, asked, expected;
  } cases[] = {
      {"1.2.3.4/ ",
       {"c.d", "none.b", "WWW.A.B."},
       {"1.2.3.4"},
       {"1.2.3.4 1:1", "c.d 3:3", "a.b/%u0020 2:2"}},
      {"http://0xAB.1:80/", {"c.d"}, {"0xab.1"}, {"c.d 3:3"}},
      {"1.2.3.4", {"c.d", "good.b"}, {"1.2.3.4"}, {"white"}},
      {"1.2.3.4", {"x.fine.b"}, {"1.2.3.4"}, {"white"}},
      {"5.6.7.8", {"c.d"}, {"5.6.7.8"}, {"white"}},
      {"e.f", {"c.d"}, {}, {}},
  };
  for (const auto& row : cases) {
    // A new resolver for each row, so that `asked` holds the questions of this row alone.
    Resolver resolver;
    resolver.names = row.names;
    EXPECT_EQ(database.check(row.url, &resolver), row.expected) << row.url;
    EXPECT_EQ(resolver.asked, row.asked) << row.url;
  }
  // Without a resolver the address is still looked up as a host of its own.
  EXPECT_EQ(database.check("1.2.3.4"), Lines{"1.2.3.4 1:1"});
}

TEST(UrlCheck, EveryHostOfSeveralFilesKeepsItsOwnCategories) {
  constexpr size_t kHostsPerFile = 7000;
  const auto hostOf = [](size_t i) { return 'h' + std::to_string(i) + ".example"; };
  // The first two files share one set, which is kept as a run until the third breaks it.
  const auto pairOf = [](size_t i) {
    return i < 2 * kHostsPerFile ? CategoryWeight{9, 9}
                                 : CategoryWeight{uint8_t(i % 251), uint8_t(i % 3)};
  };
  // With two files all hosts share 9:9. With four, the run ends at host 14000, whose pair is
  // 195:2.
  for (const size_t files : {2, 4}) {
    TestDatabase database;
    // No host has the pair 1:200, so a host that wrongly fell back to set 0 would show it.
    database.load(UfdbWriter().keyword("takes set 0", {{1, 200}}).bytes());
    for (size_t first = 0; first < files * kHostsPerFile; first += kHostsPerFile) {
      UfdbWriter file;
      for (size_t i = first; i < first + kHostsPerFile; ++i) file.blackUrl(hostOf(i), {pairOf(i)});
      ASSERT_EQ(database.load(file.bytes()), um::easy::LoadResult::kLoaded);
    }
    database.seal();
    for (size_t i = 0; i < files * kHostsPerFile; ++i) {
      ASSERT_EQ(database.check(hostOf(i)),
                Lines{hitLine(hostOf(i), pairOf(i).category, pairOf(i).weight)});
      // The added 'x' makes a host that is not listed, so a lookup that answered with some
      // neighbour's entry would fail here.
      ASSERT_EQ(database.check('x' + hostOf(i)), Lines{});
    }
  }
}

}  // namespace
}  // namespace qel::test
