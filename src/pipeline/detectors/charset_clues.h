// What the bytes of a text tell about its character set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel {

// The character set whose byte-order mark begins the content.
std::optional<std::string_view> charsetOfByteOrderMark(std::string_view content);

// Whether more bytes could still turn the content into a byte-order mark.
bool isPartOfByteOrderMark(std::string_view content);

struct CharsetGuess {
  std::string name;  // as ICU spells it
  int confidence;    // 0 to 100
};

// ICU's best guess from the text between the markup.
std::optional<CharsetGuess> guessCharset(std::string_view content);

}  // namespace qel
