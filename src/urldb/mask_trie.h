// The patterns of a mask set as one buffer of word-aligned nodes, the root first.
//
//   chain node    flags, m, m literal bytes, padding; the next chain node of a run longer than a
//                 node holds, or the branch node that ends the run, follows
//   branch node   flags, n, n literal bytes in ascending order, padding, then words: the output,
//                 the n children, the ANY_RUN child, the ANY_ONE child, as far as the flags say
//
// A child's word holds its distance in bytes from the branch node. The output is a mask's index.
#pragma once

#include <algorithm>
#include <boost/endian/conversion.hpp>
#include <optional>
#include <vector>

#include "urldb/pattern_store.h"

namespace um::db::mask {

using MaskTrie = std::vector<uint32_t>;

// Sorts the records and keeps one of each pattern. Without any, the trie is empty.
MaskTrie buildMaskTrie(std::vector<PatternRecord>& records, BlockPool& pool);

class MaskNode {
 public:
  enum Flag : uint8_t { kHasAnyRun = 1, kHasAnyOne = 2, kHasOutput = 4, kChain = 8 };

  MaskNode() = default;
  static MaskNode rootOf(const MaskTrie& trie) {
    return MaskNode(reinterpret_cast<const uint8_t*>(trie.data()));
  }

  // A chain node has no other flag.
  bool has(Flag flag) const { return (at_[0] & flag) != 0; }
  std::span<const uint8_t> literals() const { return {at_ + kLiteralsOffset, at_[1]}; }

  MaskNode afterChain() const { return MaskNode(words()); }

  uint32_t output() const { return word(0); }
  MaskNode anyRunChild() const { return childAt(literals().size()); }
  MaskNode anyOneChild() const { return childAt(literals().size() + has(kHasAnyRun)); }
  std::optional<MaskNode> literalChild(uint8_t byte) const {
    const auto found = std::lower_bound(literals().begin(), literals().end(), byte);
    if (found == literals().end() || *found != byte) return std::nullopt;
    return childAt(static_cast<size_t>(found - literals().begin()));
  }

 private:
  static constexpr size_t kLiteralsOffset = 2;
  static constexpr size_t kWordSize = sizeof(uint32_t);

  explicit MaskNode(const uint8_t* at) : at_(at) {}

  const uint8_t* words() const {
    return at_ + (kLiteralsOffset + literals().size() + kWordSize - 1) / kWordSize * kWordSize;
  }
  uint32_t word(size_t index) const {
    return boost::endian::load_little_u32(words() + index * kWordSize);
  }
  MaskNode childAt(size_t index) const { return MaskNode(at_ + word(has(kHasOutput) + index)); }

  const uint8_t* at_;
};

}  // namespace um::db::mask
