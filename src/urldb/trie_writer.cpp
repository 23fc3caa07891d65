/*
 * Drives a node-writing callback over the trie, taking nodes from a stack that the callback
 * refills with children. The same walk runs without a buffer to find the size and with one to
 * write, so both passes must advance the position alike.
 */
#include "urldb/trie_writer.h"

#include <algorithm>
#include <boost/endian/conversion.hpp>

namespace um::db {
namespace {

constexpr size_t kWordSize = sizeof(uint32_t);

}  // namespace

size_t TrieWriter::measure() {
  walk(nullptr);
  return position_;
}

std::vector<uint32_t> TrieWriter::emit(size_t size) {
  std::vector<uint32_t> words((size + kWordSize - 1) / kWordSize);
  walk(reinterpret_cast<uint8_t*>(words.data()));
  return words;
}

void TrieWriter::walk(uint8_t* buffer) {
  buffer_ = buffer;
  position_ = 0;
  continueWith({patterns_, 0});
  while (!pending_.empty()) {
    const PendingNode next = pending_.pop();
    // The child's place is known only now, so the word its parent left free is filled in late.
    if (next.offsetPosition != kNoOffset) storeWord(next.offsetPosition, position_ - next.parent);
    writeNode_(*this, next.node);
  }
}

std::span<TrieNode> TrieWriter::childrenOf(TrieNode node) {
  children_.clear();
  // The shortest pattern sorts first and patterns are distinct, so just the front one can end
  // here.
  auto first = node.patterns.begin() + (node.ending() ? 1 : 0);
  while (first != node.patterns.end()) {
    const Symbol label = (*first)[node.depth];
    // Sorting makes each label one stretch, whose end a binary search finds: "ab", "ac", "b" split
    // at depth 0 into two and one.
    const auto last = std::partition_point(first, node.patterns.end(), [&](const auto& pattern) {
      return pattern[node.depth] == label;
    });
    children_.push_back({{first, last}, node.depth + 1});
    first = last;
  }
  return children_;
}

void TrieWriter::putByte(size_t value) {
  if (buffer_) buffer_[position_] = static_cast<uint8_t>(value);
  ++position_;
}

void TrieWriter::putWord(uint32_t value) {
  storeWord(position_, value);
  position_ += kWordSize;
}

void TrieWriter::padToWord() {
  while (position_ % kWordSize != 0) putByte(0);
}

void TrieWriter::putChildOffsets(size_t parent, std::span<const TrieNode> children) {
  // Pushed last to first, so that the first child is popped, and laid out, first.
  for (size_t i = children.size(); i-- > 0;) {
    pending_.push({children[i], parent, position_ + i * kWordSize});
  }
  position_ += children.size() * kWordSize;
}

// Must be the node's last push, or another node would come between it and its child.
void TrieWriter::continueWith(TrieNode child) { pending_.push({child, 0, kNoOffset}); }

void TrieWriter::storeWord(size_t position, size_t value) {
  if (buffer_) boost::endian::store_little_u32(buffer_ + position, static_cast<uint32_t>(value));
}

}  // namespace um::db
