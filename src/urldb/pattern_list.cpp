/*
 * Groups keyword records by text and writes one entry for each group into a flat word list. The
 * records handed back carry the entry's place as their value, ready to become the refs of a trie.
 */
#include "urldb/pattern_list.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "urldb/shrink.h"

namespace um::db::keyword {

std::vector<PatternRecord> PatternList::AssignUnique(std::vector<PatternRecord>& records) {
  // Text first makes equal texts neighbours; kind next gives the set words the ascending order
  // that forEachKind() counts on.
  const auto rank = [](const auto& record) {
    return std::tuple(record.text(), kindOf(record), setOf(record));
  };
  std::sort(records.begin(), records.end(),
            [&](const auto& a, const auto& b) { return rank(a) < rank(b); });

  words_.clear();
  std::vector<PatternRecord> distinct;
  for (auto first = records.begin(); first != records.end();) {
    const auto last = std::find_if(
        first, records.end(), [&](const auto& record) { return record.text() != first->text(); });
    distinct.push_back(*first);
    distinct.back().value = addEntry({first, last});
    first = last;
  }
  shrinkToSize(words_);
  return distinct;
}

uint32_t PatternList::addEntry(std::span<const PatternRecord> sameText) {
  if (sameText.size() > kKindCount) {
    throw std::runtime_error("Invalid impossible repeated keyword pattertn");
  }
  const auto ref = static_cast<uint32_t>(words_.size());
  // Length 5 under kinds 0 and 2 becomes 5 << kKindCount | 0b101, followed by two set words.
  words_.push_back(sameText.front().size() << kKindCount);
  for (const PatternRecord& record : sameText) {
    // A kind has one bit and so one set: a second would be taken for that of the next kind.
    if (lists(words_[ref], kindOf(record))) continue;
    // Reached by index, since push_back may move the words.
    words_[ref] |= 1 << kindOf(record);
    words_.push_back(setOf(record));
  }
  return ref;
}

}  // namespace um::db::keyword
