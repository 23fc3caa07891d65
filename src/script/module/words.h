#pragma once

#include <string>
#include <string_view>

namespace qel {

// Turns every run of ASCII white space, ASCII punctuation and NULs into one space.
std::string clearPunctuation(std::string_view text);

struct WordCount {
  size_t words = 0;
  size_t separators = 0;
};

// The separators are those of countWords (engine/text.h), and also line feed and carriage return.
WordCount countWordsAndSeparators(std::string_view text);

}  // namespace qel
