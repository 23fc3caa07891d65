// Runs a text through a mask trie in one pass, for all masks at once.
//
// Each cursor is one way in which the text so far may have matched. A cursor that reaches an
// ANY_RUN edge leaves a star cursor behind it, which stays in place for good and sends a copy of
// itself onwards whenever a byte fits. The number of cursors is bounded, and so is the work for a
// byte: a match that would need one more is lost.
#pragma once

#include <boost/container/static_vector.hpp>
#include <string_view>

#include "urldb/mask_trie.h"

namespace um::db::mask {

class MaskCursorSet {
 public:
  static constexpr size_t kMaxCursors = 32;

  // The trie must not be empty.
  explicit MaskCursorSet(const MaskTrie& trie);

  void feed(std::string_view text);

  // Calls `visit` with a mask's index for each cursor that has reached the end of a pattern.
  template <typename Visit>
  void forEachOutput(Visit visit) const {
    for (const Cursor& cursor : active_) {
      if (cursor.node.has(MaskNode::kHasOutput)) visit(cursor.node.output());
    }
  }

 private:
  struct Cursor {
    MaskNode node;
    uint8_t chainPosition = 0;
    bool star = false;

    bool step(uint8_t byte);
  };
  using CursorList = boost::container::static_vector<Cursor, kMaxCursors>;

  void advance(uint8_t byte);
  bool advanceCursor(Cursor& cursor, uint8_t byte);
  void followAnyOne(MaskNode node);
  void spawn(MaskNode node);
  bool takeCursor();
  void activateNext();

  CursorList active_;
  CursorList next_;  // made while a byte is read, and so not to be stepped by it
  size_t freeCursors_ = kMaxCursors;
};

}  // namespace um::db::mask
