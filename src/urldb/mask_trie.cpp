#include "urldb/mask_trie.h"

#include "urldb/errors.h"
#include "urldb/trie_writer.h"

namespace um::db::mask {
namespace {

void requireAtMost(size_t value, size_t limit) {
  if (value > limit) throw OutOfRangeError("out of range");
}

// Lexicographic, with ANY_RUN before ANY_ONE and both before every literal.
std::strong_ordering compare(const PatternRecord& a, const PatternRecord& b) {
  const auto rank = [](Symbol symbol) { return std::pair(isLiteral(symbol), symbol); };
  for (size_t i = 0, common = std::min(a.size(), b.size()); i < common; ++i) {
    if (a[i] != b[i]) return rank(a[i]) <=> rank(b[i]);
  }
  return a.size() <=> b.size();
}

// The patterns are sorted, so what the first and the last share, all share.
bool isChainLink(TrieNode node) {
  if (node.ending()) return false;
  const Symbol next = node.patterns.front()[node.depth];
  return isLiteral(next) && next == node.patterns.back()[node.depth];
}

// Answers the node at which the chain ends: `start` itself when there is no chain. A chain node
// holds at most 255 bytes, so a longer chain takes several in a row.
TrieNode writeChain(TrieWriter& out, TrieNode start) {
  TrieNode end = start;
  while (isChainLink(end)) ++end.depth;

  for (uint32_t from = start.depth; from < end.depth;) {
    const uint32_t to = std::min<uint32_t>(end.depth, from + UINT8_MAX);
    out.putByte(MaskNode::kChain);
    out.putByte(to - from);
    for (; from < to; ++from) out.putByte(start.patterns.front()[from]);
    out.padToWord();
  }
  return end;
}

void writeBranch(TrieWriter& out, TrieNode node) {
  const std::span<TrieNode> children = out.childrenOf(node);
  uint8_t flags = node.ending() ? MaskNode::kHasOutput : 0;
  auto firstLiteral = children.begin();
  for (; firstLiteral != children.end() && !isLiteral(firstLiteral->label()); ++firstLiteral) {
    flags |= firstLiteral->label() == ANY_RUN ? MaskNode::kHasAnyRun : MaskNode::kHasAnyOne;
  }
  // Wildcards sort first, but their offsets come last.
  const std::span literals(children.begin(),
                           std::rotate(children.begin(), firstLiteral, children.end()));

  requireAtMost(literals.size(), UINT8_MAX);
  const size_t start = out.position();
  out.putByte(flags);
  out.putByte(literals.size());
  for (const TrieNode& child : literals) out.putByte(child.label());
  out.padToWord();
  if (node.ending()) out.putWord(node.ending()->value);
  out.putChildOffsets(start, children);
}

void writeNode(TrieWriter& out, TrieNode node) { writeBranch(out, writeChain(out, node)); }

}  // namespace

MaskTrie buildMaskTrie(std::vector<PatternRecord>& records, BlockPool& pool) {
  if (records.empty()) return {};
  // Of masks that give the same pattern, the one loaded first keeps it.
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    const auto order = compare(a, b);
    return order != 0 ? order < 0 : a.value < b.value;
  });
  const auto same = [](const auto& a, const auto& b) { return compare(a, b) == 0; };
  records.erase(std::unique(records.begin(), records.end(), same), records.end());

  TrieWriter writer(records, writeNode, pool);
  const size_t size = writer.measure();
  requireAtMost(size, UINT32_MAX);
  return writer.emit(size);
}

}  // namespace um::db::mask
