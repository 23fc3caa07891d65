/*
 * Turns masks and keywords into compact records over bytes held in an arena. A pattern's bytes are
 * stored once, and the records for its shortened forms differ just in where they start and end.
 */
#include "urldb/pattern_store.h"

#include <algorithm>

#include "urldb/errors.h"

namespace um::db {
namespace {

constexpr size_t kReservedRecords = 256;

// The literal 0 needs the bitmap too: without it, operator[] would read the byte as ANY_ONE.
bool needsBitmap(Symbol symbol) { return symbol <= PatternRecord::kStoredAnyOne; }

uint8_t storedByte(Symbol symbol) {
  if (isLiteral(symbol)) return static_cast<uint8_t>(symbol);
  return symbol == ANY_RUN ? PatternRecord::kStoredAnyRun : PatternRecord::kStoredAnyOne;
}

}  // namespace

PatternStore::PatternStore(BlockPool& pool) : arena_(pool) { records_.reserve(kReservedRecords); }

void PatternStore::add(std::span<const Symbol> pattern, uint32_t value, OptionalEnds optional) {
  if (pattern.empty()) throw std::invalid_argument("empty mask");
  // The record has three bits for the start, so at most 7 leading symbols can be optional.
  if (optional.head >> PatternRecord::kStartBits != 0) {
    throw OutOfRangeError("mask head offset range error");
  }
  if (pattern.size() >> PatternRecord::kEndBits != 0) throw OutOfRangeError("out of range");

  const bool withBitmap = std::ranges::any_of(pattern, needsBitmap);
  const uint8_t* symbols = store(pattern, withBitmap);
  const auto addRecord = [&](uint32_t head, uint32_t suffix) {
    const auto end = static_cast<uint32_t>(pattern.size() - suffix);
    records_.push_back({symbols, end, head, withBitmap, value});
  };
  // Ten symbols with head 2 and suffix 1 give the ranges 0-10, 0-9, 2-9 and 2-10, ends excluded.
  addRecord(0, 0);
  if (optional.suffix > 0) addRecord(0, optional.suffix);
  if (optional.suffix > 0 && optional.head > 0) addRecord(optional.head, optional.suffix);
  if (optional.head > 0) addRecord(optional.head, 0);
}

const uint8_t* PatternStore::store(std::span<const Symbol> pattern, bool withBitmap) {
  const size_t bitmapSize = withBitmap ? (pattern.size() + 7) / 8 : 0;
  // fill_n answers the end of the zeroed bitmap, which is where the symbols begin.
  uint8_t* const symbols = std::fill_n(arena_.allocate(bitmapSize + pattern.size()), bitmapSize, 0);
  for (size_t i = 0; i < pattern.size(); ++i) {
    symbols[i] = storedByte(pattern[i]);
    // Symbol 10 has bit 2 of symbols[-2]. Positions count from the pattern's start, whatever the
    // record's start.
    if (withBitmap && isLiteral(pattern[i])) *(symbols - 1 - i / 8) |= 1 << i % 8;
  }
  return symbols;
}

}  // namespace um::db
