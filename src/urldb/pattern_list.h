#pragma once

#include <vector>

#include "urldb/keyword_block.h"

namespace um::db::keyword {

// What the trie's outputs refer to. Each distinct text has an entry word, with its length and a bit
// for each kind under which it is listed, and then the set index of each of those kinds in turn.
class PatternList {
 public:
  // Sorts the records and fills the list. Answers one record for each distinct text, in order,
  // whose value is the place of its entry word: its "ref".
  std::vector<PatternRecord> AssignUnique(std::vector<PatternRecord>& records);

  uint32_t lengthOf(uint32_t ref) const { return words_[ref] >> kKindCount; }

  // Calls `visit` with each kind of a text, in ascending order, and the set that it has.
  template <typename Visit>
  void forEachKind(uint32_t ref, Visit visit) const {
    uint32_t setWord = ref;
    for (Kind kind = 0; kind < kKindCount; ++kind) {
      if (lists(words_[ref], kind)) visit(kind, words_[++setWord]);
    }
  }

 private:
  static bool lists(uint32_t entryWord, Kind kind) { return (entryWord >> kind & 1) != 0; }

  uint32_t addEntry(std::span<const PatternRecord> sameText);

  std::vector<uint32_t> words_;
};

}  // namespace um::db::keyword
