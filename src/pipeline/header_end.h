#pragma once

#include <string_view>

namespace qel {

// Watches a message go by for the blank line that ends its header block. Like the HTTP filter, it
// takes any line of fewer than three bytes for that line.
class HeaderEnd {
 public:
  bool found() const { return found_; }

  // Takes the next bytes and answers how many of them belong to the header block.
  size_t take(std::string_view bytes) {
    constexpr size_t kLongestBlankLine = 2;
    size_t taken = 0;
    while (!found_ && taken < bytes.size()) {
      const size_t lineFeed = bytes.find('\n', taken);
      const size_t end = lineFeed == bytes.npos ? bytes.size() : lineFeed + 1;
      lineSize_ += end - taken;
      taken = end;
      if (lineFeed == bytes.npos) break;
      found_ = lineSize_ <= kLongestBlankLine;
      lineSize_ = 0;
    }
    return taken;
  }

 private:
  size_t lineSize_ = 0;
  bool found_ = false;
};

}  // namespace qel
