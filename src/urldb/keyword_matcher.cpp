/*
 * Turns the trie's raw hits into match records. A hit gives only its end and a reference; the
 * pattern's length leads back to its start, and the text around it decides which kinds of that
 * keyword count. Each accepted kind then yields one record for each pair in its set.
 */
#include "urldb/keyword_matcher.h"

namespace anon::easy {
namespace {

using namespace um::db::keyword;

Kind boundariesAround(std::string_view text, size_t begin, size_t end) {
  // The test for an end of the text comes first and keeps the index in range.
  return (begin == 0 || text[begin - 1] == ' ' ? kStartsAtBoundary : 0) |
         (end == text.size() || text[end] == ' ' ? kEndsAtBoundary : 0);
}

// Kind kStartsAtBoundary turns "abc" back into "abc*".
std::string withStars(std::string_view word, Kind kind) {
  std::string written;
  if (!(kind & kStartsAtBoundary)) written += '*';
  written += word;
  if (!(kind & kEndsAtBoundary)) written += '*';
  return written;
}

}  // namespace

const std::vector<um::easy::KeywordMatch>& WebFltKeywordMatcher::Match(std::string_view text) {
  matches_.clear();
  SearchPackedAcTrie(database_.keywords.trie, text,
                     [&](size_t end, uint32_t ref) { report(text, end, ref); });
  return matches_;
}

void WebFltKeywordMatcher::report(std::string_view text, size_t end, uint32_t ref) {
  const PatternList& patterns = database_.keywords.patterns;
  const size_t begin = end - patterns.lengthOf(ref);
  const Kind boundaries = boundariesAround(text, begin, end);
  patterns.forEachKind(ref, [&](Kind kind, um::db::SetIndex set) {
    // Each boundary asked for must be there, but more may be: a kind of 0 passes anywhere, while a
    // kind of 3 needs both sides.
    if ((kind & boundaries) != kind) return;
    for (const um::db::CategoryWeight& pair : database_.sets[set]) {
      matches_.push_back({pair.category, pair.weight,
                          withStars(text.substr(begin, end - begin), kind),
                          static_cast<int32_t>(begin)});
    }
  });
}

}  // namespace anon::easy
