// All keywords of a database as one Aho-Corasick automaton.
//
// Each node stands for a prefix of a keyword, and its failure node for the longest proper suffix of
// that prefix that has a node too. A search is always at the node of the longest prefix that ends
// at the current byte; when the next byte has no edge there, it falls back along failure nodes
// until one has. So the text is read once, however many keywords there are, and all keywords that
// end at a byte lie on the failure chain of the node reached.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "urldb/ac_node.h"
#include "urldb/pattern_list.h"
#include "urldb/prefix_filter.h"
#include "urldb/trie_writer.h"

namespace um::db::keyword {

class PackedAcTrie {
 public:
  PackedAcTrie() = default;
  // The value of each keyword becomes the ref of its node.
  PackedAcTrie(SortedPatterns keywords, BlockPool& pool);

  bool empty() const { return words_.empty(); }
  std::span<const uint8_t> bytes() const {
    return {root().address(), words_.size() * sizeof(uint32_t)};
  }

  AcNode root() const { return AcNode(reinterpret_cast<const uint8_t*>(words_.data())); }

  const PrefixFilter& prefixes() const { return prefixes_; }

  AcNode next(AcNode node, uint8_t byte) const {
    for (; node != root(); node = node.failure()) {
      if (node.descend(byte)) return node;
    }
    return nodeAt(rootChildren_[byte]);
  }

 private:
  AcNode nodeAt(uint32_t offset) const { return AcNode(root().address() + offset); }
  uint32_t offsetOf(AcNode node) const {
    return static_cast<uint32_t>(node.address() - root().address());
  }

  void linkFailures(BlockPool& pool);
  void setFailure(AcNode node, AcNode failure);

  std::vector<uint32_t> words_;
  // Every failure chain ends in a look-up at the root. Where it has no child, this holds its own 0.
  std::array<uint32_t, 256> rootChildren_{};
  PrefixFilter prefixes_;
};

struct KeywordIndex {
  PackedAcTrie trie;
  PatternList patterns;
};

// Reorders the records. Without any, the trie is empty.
KeywordIndex BuildPackedAcTrie(std::vector<PatternRecord>& records, BlockPool& pool);

// Calls `report` with the end offset and the ref of every occurrence of a keyword.
template <typename Report>
void SearchPackedAcTrie(const PackedAcTrie& trie, std::string_view text, Report report) {
  if (trie.empty()) return;
  AcNode node = trie.root();
  for (size_t i = 0; i < text.size(); ++i) {
    // At the root no match is under way, so nothing is lost by skipping.
    if (node == trie.root()) i = trie.prefixes().nextCandidate(text, i);
    node = trie.next(node, static_cast<uint8_t>(text[i]));
    for (AcNode output = node; output.leadsToKeyword(); output = output.failure()) {
      if (output.endsKeyword()) report(i + 1, output.ref());
    }
  }
}

}  // namespace um::db::keyword
