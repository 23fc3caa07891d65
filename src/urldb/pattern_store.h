// The patterns that a load gathers for a trie: those of URL masks, and keywords.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "urldb/arenas.h"

namespace um::db {

// A literal byte, or one of the wildcards.
using Symbol = uint32_t;
inline constexpr Symbol ANY_RUN = 0x100000;
inline constexpr Symbol ANY_ONE = 0x100001;

constexpr bool isLiteral(Symbol symbol) { return symbol < ANY_RUN; }

// A stretch of a stored pattern, and the value that it stands for.
//
// A pattern takes one byte a symbol, with 1 and 2 for the wildcards. The rare pattern that has a
// literal as small as those gets a bitmap of its literals. The bitmap grows downwards from the
// symbols, so that records of any length over the same pattern can find it.
struct PatternRecord {
  static constexpr uint8_t kStoredAnyRun = 1;
  static constexpr uint8_t kStoredAnyOne = 2;
  static constexpr int kEndBits = 28;
  static constexpr int kStartBits = 3;

  const uint8_t* symbols;
  uint32_t end : kEndBits;
  uint32_t start : kStartBits;
  uint32_t hasBitmap : 1;
  uint32_t value;

  uint32_t size() const { return end - start; }

  Symbol operator[](size_t index) const {
    const size_t at = start + index;
    const uint8_t byte = symbols[at];
    if (byte > kStoredAnyOne || (hasBitmap && (*(symbols - 1 - at / 8) >> at % 8 & 1))) return byte;
    return byte == kStoredAnyRun ? ANY_RUN : ANY_ONE;
  }

  // Only for a pattern without wildcards.
  std::string_view text() const { return {reinterpret_cast<const char*>(symbols) + start, size()}; }
};

// How many symbols at each end of a pattern are optional, as a whole.
struct OptionalEnds {
  uint32_t head = 0;
  uint32_t suffix = 0;
};

class PatternStore {
 public:
  explicit PatternStore(BlockPool& pool);

  // Stores the pattern once, with a record for each way to leave its optional ends out.
  void add(std::span<const Symbol> pattern, uint32_t value, OptionalEnds optional = {});

  std::vector<PatternRecord>& records() { return records_; }

 private:
  const uint8_t* store(std::span<const Symbol> pattern, bool withBitmap);

  std::vector<PatternRecord> records_;
  PoolArena arena_;
};

}  // namespace um::db
