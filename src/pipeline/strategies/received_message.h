#pragma once

#include <string>
#include <string_view>

#include "pipeline/header_end.h"

namespace qel {

// What a header block says about rewriting the body behind it.
struct MessageHead {
  // The body is not the page's text, or not all of it: it is still encoded or chunked, a range, or
  // the next response after an interim one. Or its character set cannot be converted here, and it
  // is read in a guess.
  bool isOpaque = false;
  bool hasContentLength = false;
  bool isChunkable = false;  // the post-filter would put chunks in place of the length
};

// Watches a message come in, and keeps its bytes until it is known whether it will be rewritten.
// A page that turns out not to be thus goes out exactly as it came.
class ReceivedMessage {
 public:
  void add(std::string_view chunk);

  bool isRequest() const { return isRequest_; }
  bool headerComplete() const { return headerEnd_.found(); }
  size_t bodySize() const { return bodySize_; }

  // Everything so far. After stopHolding() it lives until the next chunk is added.
  std::string_view held() const { return held_; }
  std::string_view heldHeader() const { return held().substr(0, headerSize_); }
  std::string_view heldBody() const { return held().substr(heldHeader().size()); }
  void stopHolding() { holding_ = false; }

  // Both need the start of the message to be held still.
  bool hasStartLine() const;
  MessageHead readHead() const;

 private:
  HeaderEnd headerEnd_;
  size_t headerSize_ = 0;
  size_t bodySize_ = 0;
  bool isRequest_ = false;
  std::string held_;
  bool holding_ = true;
};

}  // namespace qel
