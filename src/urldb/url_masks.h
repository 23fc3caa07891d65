#pragma once

#include <string_view>
#include <vector>

#include "urldb/category_loader.h"
#include "urldb/chunk_queue.h"
#include "urldb/mask_trie.h"
#include "urldb/packed_uint_array.h"

namespace um::db::mask {

// The black or the white URL masks of a database. A mask's index is its place in load order.
class LegacyURLMasks {
 public:
  // What a set needs only until it is finalized.
  struct LoadPhaseData {
    explicit LoadPhaseData(BlockPool& blockPool);

    BlockPool& pool;
    PatternStore patterns;
    ChunkQueue setIndexes;
    std::vector<Symbol> symbols;  // of the mask being read
  };

  // A set takes all its masks either with categories or without.
  void Load(const Section& section, ReadableFileI& file, LoadPhaseData& data);
  void LoadWithCategories(const Section& section, ReadableFileI& file, LoadPhaseData& data,
                          CategoryReferences references);
  void Finalize(LoadPhaseData& data);

  // Replaces `matched` with the indexes of the masks that match a canonical URL: host masks first,
  // and each once for every way in which it matches.
  void match(std::string_view host, std::string_view path, std::vector<uint32_t>& matched) const;

  std::string_view textOf(uint32_t mask) const;
  SetIndex setOf(uint32_t mask) const { return setIndexes_.get(mask); }

 private:
  void add(std::string_view mask, std::optional<SetIndex> set, LoadPhaseData& data);

  std::vector<char> texts_;
  std::vector<uint32_t> textStarts_ = {0};  // mask i is texts_[textStarts_[i], textStarts_[i + 1])
  PackedUIntArray setIndexes_;
  std::vector<bool> isHostMask_;
  MaskTrie trie_;
};

}  // namespace um::db::mask
