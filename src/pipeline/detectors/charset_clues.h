// What the bytes of a text tell about its character set.
#pragma once

#include <unicode/ucsdet.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/c_pointer.h"

namespace qel {

// The character set whose byte-order mark begins the content.
std::optional<std::string_view> charsetOfByteOrderMark(std::string_view content);

// Whether more bytes could still turn the content into a byte-order mark.
bool isPartOfByteOrderMark(std::string_view content);

struct CharsetGuess {
  std::string name;  // as ICU spells it
  int confidence;    // 0 to 100
};

// Made once for a session. ICU does not survive running out of memory while it opens its detector,
// so that must not happen on a page; guessing itself allocates nothing.
class CharsetGuesser {
 public:
  CharsetGuesser();

  // ICU's best guess from the text between the markup.
  std::optional<CharsetGuess> guess(std::string_view content);

 private:
  CPointer<UCharsetDetector, ucsdet_close> detector_;
};

}  // namespace qel
