// Listed URLs, each kept as the 64-bit fold of its MD5 digest.
//
// The keys of all files gather in one array, which is sorted once, at sealing. Digests spread
// evenly, so a small directory over the keys' leading bits narrows a search to a few neighbours:
// two or three cache misses in place of the twenty steps that a million keys would take. Keys that
// do not spread only make their buckets longer, and a bucket is still searched by halves.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "urldb/category_loader.h"
#include "urldb/chunk_queue.h"
#include "urldb/packed_uint_array.h"

namespace um::db {

using UrlKey = uint64_t;

UrlKey FoldedMd5(std::string_view text);

// The set indexes of a table's keys while it loads, in key order. As long as they are all the same,
// only their number is kept.
class SetIndexCollector {
 public:
  explicit SetIndexCollector(BlockPool& pool) : queue_(pool) {}

  size_t size() const { return queue_.empty() ? runCount_ : queue_.size(); }
  // Adds nothing when it throws.
  void add(SetIndex index);
  // Sorts the keys, each index staying with its key, and packs the indexes in the new order.
  PackedUIntArray sortAndPack(std::vector<UrlKey>& keys);

 private:
  void spillRun();

  ChunkQueue queue_;
  size_t runCount_ = 0;
  SetIndex runValue_ = 0;
};

class UrlHashTable {
 public:
  // A table takes all its keys either with sets or without.
  void Load(const Section& section, ReadableFileI& file);
  void LoadWithCategories(const Section& section, ReadableFileI& file, SetIndexCollector& sets,
                          CategoryReferences references);
  void Finalize(SetIndexCollector& sets);

  // For a finalized table. A key that was loaded without a set has an index that names none.
  std::optional<SetIndex> find(UrlKey key) const;

 private:
  size_t bucketOf(UrlKey key) const;
  void buildDirectory();

  std::vector<UrlKey> keys_;
  PackedUIntArray setIndexes_;
  std::vector<uint32_t> bucketStarts_;  // bucket i is keys_[bucketStarts_[i], bucketStarts_[i + 1])
};

}  // namespace um::db
