// Both forms of the tag read: an opening that ends in `content=`, anything but '>', `charset=`, a
// name without quotes, and a closing. The patterns that define them (tests/pipeline/scans_test.cpp)
// try every `charset=` for every opening, which an unclosed tag makes quadratic or worse.
//
// Their greed means that the last `charset=` with a closing behind it wins. So one sweep backwards
// from the tag's '>' finds it, carrying along where the name would end if it began here. When the
// sweep finds nothing, neither would that of a later opening before the same '>', so no byte is
// swept twice.

#include "pipeline/detectors/meta_charsets.h"

#include <optional>
#include <span>

#include "pipeline/text_scan.h"

namespace qel {
namespace {

using Step = bool (*)(std::string_view& text);

struct TagForm {
  Step takeOpening;  // from behind "<meta"
  Step takeClosing;
};

// Where a quote belongs, any one byte or none will do.
bool takeAfterAnyQuote(std::string_view& text, Step take) {
  if (text.empty()) return false;
  std::string_view rest = text.substr(1);
  if (!take(rest)) return take(text);
  text = rest;
  return true;
}

bool takeTagEnd(std::string_view& text) { return takePrefix(text, ">") || takePrefix(text, "/>"); }
bool takeSpacedTagEnd(std::string_view& text) {
  takeWhile(text, isAsciiSpace);
  return takeTagEnd(text);
}
bool takeContent(std::string_view& text) { return takeAfterGap(text, isAsciiSpace, "content="); }
bool takeContentType(std::string_view& text) { return takePrefix(text, "content-type"); }
bool takeHttpEquiv(std::string_view& text) {
  return takePrefix(text, "http-equiv=") && takeAfterAnyQuote(text, takeContentType);
}

bool takeHttpEquivAndContent(std::string_view& text) {
  takeWhile(text, isAsciiSpace);
  return takeHttpEquiv(text) && takeAfterAnyQuote(text, takeContent);
}
bool takeHttpEquivAndTagEnd(std::string_view& text) {
  return takeHttpEquiv(text) && takeAfterAnyQuote(text, takeSpacedTagEnd);
}

constexpr TagForm kTagForms[] = {{takeHttpEquivAndContent, takeTagEnd},
                                 {takeContent, takeHttpEquivAndTagEnd}};

bool endsName(char c) { return c == '>' || c == '"' || c == '\''; }

// Sweeps from the '>' at `bracket` back to the start of the content attribute's value.
std::optional<MetaMatch> findLastCharset(std::string_view html, size_t value, size_t bracket,
                                         Step takeClosing) {
  size_t nameEnd = 0;
  std::optional<size_t> tagEnd;
  const auto endOfClosing = [&](std::string_view rest) {
    return takeClosing(rest) ? std::optional(html.size() - rest.size()) : std::nullopt;
  };
  for (size_t at = bracket; at > value; --at) {
    if (endsName(html[at])) {
      std::string_view rest = html.substr(at + 1);
      takeWhile(rest, isAsciiSpace);
      nameEnd = at;
      tagEnd = endOfClosing(rest);
    }
    if (!tagEnd) {
      nameEnd = at;
      tagEnd = endOfClosing(html.substr(at));
    }
    std::string_view before = html.substr(value, at - value);
    if (tagEnd && takeSuffix(before, "charset=")) {
      return MetaMatch{.charset = html.substr(at, nameEnd - at), .end = *tagEnd};
    }
  }
  return std::nullopt;
}

void collectMatches(std::string_view html, const TagForm& form, std::vector<MetaMatch>& matches) {
  size_t sweptTo = 0;
  for (std::string_view rest = html; skipPast('<', rest);) {
    std::string_view tag = rest;
    if (!takeAfterGap(tag, isAsciiSpace, "meta") || !form.takeOpening(tag)) continue;
    const size_t value = html.size() - tag.size();
    if (value < sweptTo) continue;

    // The value's first byte stands where a quote belongs, so even a '>' there does not end the
    // tag.
    sweptTo = html.find('>', value + 1);
    if (sweptTo == html.npos) return;
    if (auto match = findLastCharset(html, value, sweptTo, form.takeClosing)) {
      match->begin = html.size() - rest.size() - 1;
      matches.push_back(*match);
      rest = html.substr(match->end);
    }
  }
}

// `matches` are in order and do not overlap.
void markCommented(std::string_view html, std::span<MetaMatch> matches) {
  constexpr std::string_view kOpen = "<!--", kClose = "-->";
  size_t begin = 0, end = 0;  // the first comment that ends behind the match's start
  for (MetaMatch& match : matches) {
    while (end <= match.begin) {
      begin = html.find(kOpen, end);
      if (begin == html.npos) return;
      const size_t close = html.find(kClose, begin + kOpen.size());
      if (close == html.npos) return;
      end = close + kClose.size();
    }
    match.inComment = begin < match.begin && match.end < end;
  }
}

}  // namespace

std::vector<MetaMatch> findMetaCharsets(std::string_view html) {
  std::vector<MetaMatch> matches;
  for (const TagForm& form : kTagForms) {
    const size_t earlier = matches.size();
    collectMatches(html, form, matches);
    markCommented(html, std::span(matches).subspan(earlier));
  }
  return matches;
}

}  // namespace qel
