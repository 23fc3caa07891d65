// The hand-written scans against the patterns that define them, on random texts built from the
// fragments that the patterns care about.

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/regex.h"
#include "pipeline/analysers/head_scan.h"
#include "pipeline/analysers/link_scan.h"
#include "pipeline/detectors/header_fields.h"
#include "pipeline/detectors/meta_charsets.h"
#include "support/splits.h"

namespace qel {
namespace {

using Fragments = std::vector<std::string_view>;

constexpr uint32_t kRounds = 6000;
// With fewer finds than this, a comparison would prove little.
constexpr size_t kEnoughFinds = kRounds / 20;

// Strings `count` of the `samples` together, and damages some: at each '|' may come any `noise`, in
// addition to or in place of what follows.
std::string randomText(uint32_t seed, size_t count, const Fragments& samples,
                       const Fragments& noise) {
  // The multiplication wraps and spreads consecutive seeds far apart. The text depends only on the
  // arguments, so the seed in a failure message is enough to rebuild it.
  std::minstd_rand random(seed * 2654435761u);
  const auto pick = [&](const Fragments& from) { return from[random() % from.size()]; };
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    for (std::string_view sample = pick(samples); !sample.empty();) {
      const std::string_view part = sample.substr(0, sample.find('|'));
      // Drops the part and its bar; the last part has no bar, so the length is capped. "<|a|>"
      // gives "<", "a" and ">".
      sample.remove_prefix(std::min(part.size() + 1, sample.size()));
      // About one part in twelve is lost. The noise after it is drawn independently, so it can
      // replace the part or follow it.
      if (random() % 12 != 0) text += part;
      while (random() % 7 == 0) text += pick(noise);
    }
  }
  return text;
}

struct Pattern {
  // The search is built from the regex, so regex must stay declared before search.
  explicit Pattern(std::string_view text) : regex(text), search(regex) {}

  // A failed search leaves begin and end as they were. Loops that continue from end rely on this:
  // once they stop, end still marks the last match, or the 0 they started with.
  bool find(std::string_view text, size_t from = 0) {
    if (!search.find(text, from)) return false;
    begin = group(0).data() - text.data();
    end = begin + group(0).size();
    return true;
  }
  // Dereferences an optional, so the group must have taken part in the match. Where it may not
  // have, the tests use search.group() instead.
  std::string_view group(size_t number) const { return *search.group(number); }

  Regex regex;
  RegexSearch search;
  size_t begin = 0;
  size_t end = 0;
};

TEST(Scans, HeaderFields) {
  Pattern type(R"((?is)content-type[[:blank:]]*:[[:blank:]]*(?:([^;[:blank:]]*)[[:blank:]]*;?)"
               R"re([[:blank:]]*charset="?([^"\r\n]*)"?|([^[:blank:];\r\n]*)[[:blank:]]*;?))re"
               R"([[:blank:]]*\r\n)");
  Pattern multipart(R"((?is)content-type[[:blank:]]*:[[:blank:]]*([^;[:blank:]]*)[[:blank:]]*;?)"
                    R"([[:blank:]]*boundary=)");
  Pattern length(R"((?is)content-length[[:blank:]]*:[[:blank:]]*([^[:blank:]]*)[[:blank:]]*\r\n)");

  size_t charsets = 0, plainTypes = 0, multiparts = 0, lengths = 0;
  for (uint32_t seed = 1; seed <= kRounds; ++seed) {
    const std::string line =
        randomText(
            seed, 1,
            {"Content-Type|:| |text/html|;| |CHARSET=|\"|utf-8|\"|\r", "content-type|:|a/b|;|\r",
             "content-type|:|a/b|;|boundary=|x|\r", "Content-length|:| |42|\r"},
            {" ", "\t", ";", "\"", "\r", "x", "charset=", "boundary=", ":"}) +
        "\n";
    SCOPED_TRACE(line);
    // The scans read a field at the start of the line, whereas a search may match further on, for
    // instance after a stray "x". Such a match must not count.
    const auto matches = [&](Pattern& pattern) { return pattern.find(line) && pattern.begin == 0; };

    const auto media = scanContentType(line);
    ASSERT_EQ(media.has_value(), matches(type));
    if (media) {
      // Group 2 is set only by the alternative with a charset. The type is then in group 1, and
      // otherwise in group 3.
      ASSERT_EQ(media->charset, type.search.group(2));
      ASSERT_EQ(media->type, type.group(media->charset ? 1 : 3));
      ++(media->charset ? charsets : plainTypes);
    }

    const auto form = scanMultipartType(line);
    ASSERT_EQ(form, matches(multipart) ? multipart.search.group(1) : std::nullopt);
    multiparts += form.has_value();

    const auto digits = scanContentLength(line);
    ASSERT_EQ(digits, matches(length) ? length.search.group(1) : std::nullopt);
    if (digits) {
      // Compares addresses, not text: the result must be a view into the line itself, from which a
      // caller can work out an offset.
      ASSERT_EQ(digits->data(), length.group(1).data());
      ++lengths;
    }
  }
  // The smallest of the four counts must exceed 300, so that no kind of field passes merely
  // because it hardly ever occurred.
  EXPECT_GT(std::min({charsets, plainTypes, multiparts, lengths}), kEnoughFinds);
}

TEST(Scans, MetaCharsets) {
  // One pattern for each order of the two attributes, since a single expression does not cover
  // both.
  Pattern forms[] = {
      Pattern(R"((?is)<[[:space:]]*meta[[:space:]]*http-equiv=.?content-type.?[[:space:]]*)"
              R"(content=.?[^>]*charset=([^>"']*).?[[:space:]]*/?>)"),
      Pattern(R"((?is)<[[:space:]]*meta[[:space:]]*content=.?[^>]*charset=([^>"']*).?)"
              R"([[:space:]]*http-equiv=.?content-type.?[[:space:]]*/?>)")};
  // Ungreedy, so a comment ends at its first "-->" and text between two comments is not swallowed.
  Pattern comment("(?Uis)<!--.*-->");

  size_t finds[2] = {}, commented = 0;
  for (uint32_t seed = 1; seed <= kRounds; ++seed) {
    const std::string html = randomText(
        seed, 6,
        {"<|meta http-equiv=|\"|Content-Type|\"| content=|\"|text/html; |charset=|koi8-r|\"|/|>",
         "<|META content=|'|charset=|gbk|'| |http-equiv=|'|content-type|'|>", "<!--", "-->"},
        {" ", "\n", ">", "\"", "'", "/", "x", "charset=", "<meta content=", "<!-->",
         "http-equiv=content-type"});

    std::vector<MetaMatch> expected;
    for (Pattern& form : forms) {
      // Each search goes on from the end of the previous match, so matches of one form do not
      // overlap. The pointer difference gives the index of the form, 0 or 1.
      for (form.end = 0; form.find(html, form.end); ++finds[&form - forms]) {
        MetaMatch match{form.group(1), form.begin, form.end};
        for (comment.end = 0; comment.find(html, comment.end);) {
          // Only a tag that lies wholly inside a closed comment is marked; an unclosed "<!--"
          // hides nothing.
          match.inComment |= comment.begin < match.begin && match.end < comment.end;
        }
        commented += match.inComment;
        expected.push_back(match);
      }
    }
    // The order matters: all tags with http-equiv first come before those with content first,
    // wherever they stand in the text.
    ASSERT_EQ(findMetaCharsets(html), expected) << html;
  }
  EXPECT_GT(std::min({finds[0], finds[1], commented}), kEnoughFinds);
}

TEST(Scans, LinksInPieces) {
  // Ungreedy, so the tag ends at the first ">". It also accepts names that merely begin with "a",
  // such as "article".
  Pattern anchor("(?Uis)<[[:blank:]]*a(.*)>");
  Pattern href(R"((?is)href[[:blank:]]*=[[:blank:]]*"?([^"[:blank:]>]*))");
  Pattern element("(?Uis)<[[:blank:]]*a.*>(.*)<[[:blank:]]*/[[:blank:]]*a[[:blank:]]*>");
  const auto takeLinks = [&](std::string& pending) {
    std::vector<Link> links;
    while (anchor.find(pending)) {
      // A tag without an address is dropped up to its end, and the search goes on behind it.
      if (!href.find(anchor.group(1))) {
        pending.erase(0, anchor.end);
        continue;
      }
      // The link is not closed yet. Leaving the loop keeps its text in pending, where the next
      // piece may complete it.
      if (!element.find(pending)) break;
      links.push_back({std::string(href.group(1)), std::string(element.group(1))});
      pending.erase(0, element.end);
    }
    return links;
  };

  size_t finds = 0;
  LinkScan scan;
  for (uint32_t seed = 1; seed <= kRounds; ++seed) {
    const std::string html =
        randomText(seed, 5, {"<|a| HREF|=|\"|/news|\"|>|text|<|/|A|>", "<|article|>", "<b>|</b>"},
                   {" ", "\t", "\n", "<", ">", "/", "a", "\"", "href="});
    // A round may end within a link, and without the reset that remainder would run into the next
    // text.
    scan.reset();
    std::string pending;
    for (std::string_view piece : test::randomPieces(html, seed)) {
      // The piece is appended to pending, and takeLinks() then erases from the same string what it
      // has used up.
      const std::vector<Link> expected = takeLinks(pending += piece);
      // next() is called with the same piece until it returns nothing, since one piece can
      // complete several links.
      std::vector<Link> found;
      while (const auto link = scan.next(piece)) found.push_back(*link);
      ASSERT_EQ(found, expected) << "seed " << seed << ": " << html;
      finds += found.size();
    }
  }
  EXPECT_GT(finds, kEnoughFinds);
}

TEST(Scans, HeadTextsInPieces) {
  // A title may be cut by a piece: the first alternative takes text after the opening tag, the
  // second takes what stands before a closing tag whose opening came earlier.
  Pattern title("(?is)(?:<title>([^<]*))|(?:([^>]*)</title>)");
  Pattern nameFirst(R"((?is)<[[:blank:]]*meta[[:blank:]]*name="?(?:description|keywords|robots))"
                    R"re("?[[:blank:]]*content="?([^>"]*)"?[[:blank:]]*/?>)re");
  Pattern contentFirst(R"re((?is)<[[:blank:]]*meta[[:blank:]]*content="?([^>"]*)"?[[:blank:]]*)re"
                       R"re(name="?(?:description|keywords|robots)"?[[:blank:]]*/?>)re");
  const auto allOf = [](Pattern& meta, std::string_view pending) {
    std::vector<std::string_view> contents;
    // Besides collecting the contents, this leaves meta.end behind the last match, or at 0 without
    // one. The erase at the end of the round needs that value.
    for (meta.end = 0; meta.find(pending, meta.end);) contents.push_back(meta.group(1));
    return contents;
  };

  size_t titles = 0, nameFirsts = 0, contentFirsts = 0;
  HeadScan scan;
  for (uint32_t seed = 1; seed <= kRounds; ++seed) {
    const std::string html = randomText(
        seed, 6,
        {"<|meta| name=|\"|Keywords|\"| content=|\"|a, b|\"| |/|>", "<title>|one|two|</TITLE>",
         "<|Meta| content=|\"|c|\"| name=|\"|robots|\"|/|>", "<meta name=description content=|d|>"},
        {" ", "\t", "\n", "<", ">", "/", "\"", "x", "<meta content=", "name=robots", "</title>"});
    scan.reset();
    std::string pending;
    for (const std::string_view piece : test::randomPieces(html, seed)) {
      pending += piece;
      HeadTexts expected{{}, allOf(nameFirst, pending), allOf(contentFirst, pending)};
      // Without this a failed search would keep the end from an earlier piece, and the erase would
      // remove too much.
      title.end = 0;
      if (title.find(pending)) expected.title = title.group(title.search.group(1) ? 1 : 2);

      ASSERT_EQ(scan.feed(piece), expected) << "seed " << seed << ": " << html;
      titles += expected.title.has_value();
      nameFirsts += expected.nameFirst.size();
      contentFirsts += expected.contentFirst.size();
      // Cuts behind the furthest match of the three, dropping anything unmatched before it. It has
      // to come after the comparison, as the expected texts are views into pending.
      pending.erase(0, std::max({title.end, nameFirst.end, contentFirst.end}));
    }
  }
  EXPECT_GT(std::min({titles, nameFirsts, contentFirsts}), kEnoughFinds);
}

}  // namespace
}  // namespace qel
