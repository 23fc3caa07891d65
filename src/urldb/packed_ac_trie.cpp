/*
 * Lays the sorted keywords out as a trie in one buffer, then turns it into an automaton by storing
 * a failure distance in the header of each node below the root. The root's children go into a
 * table first, since linking runs next(), which ends its fallback there. Linking overwrites
 * headers in place, so no node moves after the layout.
 */
#include "urldb/packed_ac_trie.h"

#include <stdexcept>

#include "urldb/chunk_queue.h"

namespace um::db::keyword {
namespace {

// Any distance within this many bytes fits the signed 29 bits of a header.
constexpr size_t kMaxTrieSize = 0x0FFFFFFF;

// Runs once to measure and once to write, so the bytes it puts must depend on the node alone.
void writeNode(TrieWriter& out, TrieNode node) {
  const std::span<const TrieNode> children = out.childrenOf(node);
  AcHeader header{.compact = children.size() <= 1};
  if (node.ending()) header.output = children.empty() ? Output::kLeaf : Output::kHere;

  const size_t start = out.position();
  out.putWord(header.encode());
  // Stored less one, so that 256 children fit a byte as 255.
  if (!header.compact) out.putByte(children.size() - 1);
  for (const TrieNode& child : children) out.putByte(child.label());
  if (!header.compact) {
    out.putChildOffsets(start, children);
  } else if (!children.empty()) {
    // This just queues the child; the ref below still lands ahead of it.
    out.continueWith(children.front());
  }
  if (node.ending()) out.putWord(node.ending()->value);
}

}  // namespace

PackedAcTrie::PackedAcTrie(SortedPatterns keywords, BlockPool& pool) : prefixes_(keywords) {
  TrieWriter writer(keywords, writeNode, pool);
  const size_t size = writer.measure();
  if (size > kMaxTrieSize)
    throw std::out_of_range("Maximun supported packed AC trie size exceeded");
  words_ = writer.emit(size);
  root().forEachChild([&](uint8_t byte, AcNode child) { rootChildren_[byte] = offsetOf(child); });
  linkFailures(pool);
}

// Breadth first: a failure node is nearer to the root, so it is linked before it is needed.
void PackedAcTrie::linkFailures(BlockPool& pool) {
  ChunkQueue queue(pool);
  queue.push(offsetOf(root()));
  while (!queue.empty()) {
    const AcNode parent = nodeAt(queue.pop());
    parent.forEachChild([&](uint8_t byte, AcNode child) {
      // For a child of the root, next() would answer the child itself, and a failure chain through
      // it would never end.
      setFailure(child, parent == root() ? root() : next(parent.failure(), byte));
      queue.push(offsetOf(child));
    });
  }
}

void PackedAcTrie::setFailure(AcNode node, AcNode failure) {
  AcHeader header = node.header();
  header.failure = static_cast<int32_t>(failure.address() - node.address());
  // With keywords "abcd" and "bc", the node for "abc" ends nothing, but its failure node "bc"
  // does, so a search must be told to follow the chain from there.
  if (!node.leadsToKeyword() && failure.leadsToKeyword()) header.output = Output::kOnFailureChain;
  boost::endian::store_little_u32(reinterpret_cast<uint8_t*>(words_.data()) + offsetOf(node),
                                  header.encode());
}

KeywordIndex BuildPackedAcTrie(std::vector<PatternRecord>& records, BlockPool& pool) {
  KeywordIndex index;
  if (!records.empty()) index.trie = PackedAcTrie(index.patterns.AssignUnique(records), pool);
  return index;
}

}  // namespace um::db::keyword
