// Lays a trie out in one buffer, straight from its sorted patterns.
//
// Patterns with a common prefix are neighbours once sorted, so a node is just a run of patterns and
// a depth, and no trie of pointers is ever made. The nodes are visited in depth-first pre-order,
// twice: once to add up their sizes, once to write them. Those still to visit wait on a stack of
// their own, since a file can make a pattern far deeper than the call stack.
#pragma once

#include <span>
#include <vector>

#include "urldb/pattern_store.h"

namespace um::db {

// Sorted and distinct, and at least one.
using SortedPatterns = std::span<const PatternRecord>;

struct TrieNode {
  SortedPatterns patterns;  // all that start with the node's prefix
  uint32_t depth;

  // The pattern that ends here, or null.
  const PatternRecord* ending() const {
    return patterns.front().size() == depth ? &patterns.front() : nullptr;
  }
  // The symbol on the edge from its parent.
  Symbol label() const { return patterns.front()[depth - 1]; }
};

class TrieWriter {
 public:
  // Writes one node, and hands its children to putChildOffsets or continueWith.
  using WriteNode = void (*)(TrieWriter&, TrieNode);

  TrieWriter(SortedPatterns patterns, WriteNode writeNode, BlockPool& pool)
      : patterns_(patterns), writeNode_(writeNode), pending_(pool) {}

  // The size of the trie in bytes.
  size_t measure();
  std::vector<uint32_t> emit(size_t size);

  // In the order of the patterns; valid until the next call.
  std::span<TrieNode> childrenOf(TrieNode node);

  size_t position() const { return position_; }
  void putByte(size_t value);
  void putWord(uint32_t value);
  void padToWord();
  // A word for each child, which will hold the child's distance from `parent`.
  void putChildOffsets(size_t parent, std::span<const TrieNode> children);
  // For an only child that needs no offset: it will directly follow the node being written.
  void continueWith(TrieNode child);

 private:
  static constexpr size_t kNoOffset = 0;  // no node starts with an offset

  struct PendingNode {
    TrieNode node;
    size_t parent;
    size_t offsetPosition;
  };

  void walk(uint8_t* buffer);
  void storeWord(size_t position, size_t value);

  SortedPatterns patterns_;
  WriteNode writeNode_;
  StackArena<PendingNode> pending_;
  std::vector<TrieNode> children_;
  uint8_t* buffer_ = nullptr;  // null while measuring
  size_t position_ = 0;
};

}  // namespace um::db
