/*
 * Advances the live cursors over a text byte by byte and gathers the cursors that arise on the way
 * in a second list, which joins the first after each byte. Both lists draw on one budget: a cursor
 * is paid for before it is stored and refunded when it dies, so neither list can outgrow its fixed
 * capacity.
 */
#include "urldb/mask_cursors.h"

namespace um::db::mask {

bool MaskCursorSet::Cursor::step(uint8_t byte) {
  if (node.has(MaskNode::kChain)) {
    if (node.literals()[chainPosition] != byte) return false;
    // Assigning a fresh cursor also resets the position, which matters when another chain node
    // follows.
    if (++chainPosition == node.literals().size()) *this = {node.afterChain()};
    return true;
  }
  const std::optional<MaskNode> child = node.literalChild(byte);
  if (child) node = *child;
  return child.has_value();
}

MaskCursorSet::MaskCursorSet(const MaskTrie& trie) {
  const MaskNode root = MaskNode::rootOf(trie);
  takeCursor();
  active_.push_back({root});
  // A leading ANY_RUN may match nothing, so its star must be there before the first byte.
  spawn(root);
  activateNext();
}

void MaskCursorSet::feed(std::string_view text) {
  for (size_t i = 0; i < text.size() && !active_.empty(); ++i) {
    advance(static_cast<uint8_t>(text[i]));
  }
}

void MaskCursorSet::advance(uint8_t byte) {
  auto kept = active_.begin();
  // Works on a copy, because survivors are written back into the same list, never beyond the
  // element being read.
  for (Cursor cursor : active_) {
    // Must come before the cursor steps, as the edge leaves the node where it stands now.
    followAnyOne(cursor.node);
    if (advanceCursor(cursor, byte)) {
      *kept++ = cursor;
    } else {
      ++freeCursors_;
    }
  }
  active_.erase(kept, active_.end());
  activateNext();
}

// Answers whether the cursor lives on.
bool MaskCursorSet::advanceCursor(Cursor& cursor, uint8_t byte) {
  if (cursor.star) {
    // The star itself does not move, since its run may also swallow this byte.
    if (Cursor copy{cursor.node}; copy.step(byte) && takeCursor()) {
      next_.push_back(copy);
      spawn(copy.node);
    }
    return true;
  }
  if (!cursor.step(byte)) return false;
  spawn(cursor.node);
  return true;
}

void MaskCursorSet::followAnyOne(MaskNode node) {
  if (!node.has(MaskNode::kHasAnyOne) || !takeCursor()) return;
  spawn(node.anyOneChild());
  next_.push_back({node.anyOneChild()});
}

void MaskCursorSet::spawn(MaskNode node) {
  if (!node.has(MaskNode::kHasAnyRun) || !takeCursor()) return;
  next_.push_back({.node = node.anyRunChild(), .star = true});
}

bool MaskCursorSet::takeCursor() {
  if (freeCursors_ == 0) return false;
  --freeCursors_;
  return true;
}

void MaskCursorSet::activateNext() {
  for (const Cursor& cursor : next_) active_.push_back(cursor);
  next_.clear();
}

}  // namespace um::db::mask
