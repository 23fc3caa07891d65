#include "script/module/words.h"

#include "engine/ascii.h"

namespace qel {
namespace {

bool isAsciiPunctuation(char c) {
  return c >= '!' && c <= '~' && !isAsciiLetter(c) && !isAsciiDigit(c);
}

bool isSeparator(char c) {
  return c == '\n' || c == '\v' || c == '\r' || c == ' ' || c == ',' || c == '.' || c == ':' ||
         c == ';';
}

}  // namespace

std::string clearPunctuation(std::string_view text) {
  std::string cleared;
  cleared.reserve(text.size());
  for (const char c : text) {
    if (c != '\0' && !isAsciiSpace(c) && !isAsciiPunctuation(c)) {
      cleared += c;
    } else if (!cleared.ends_with(' ')) {
      cleared += ' ';
    }
  }
  return cleared;
}

WordCount countWordsAndSeparators(std::string_view text) {
  WordCount count;
  bool afterSeparator = true;
  for (const char c : text) {
    const bool separates = isSeparator(c);
    count.separators += separates;
    count.words += afterSeparator && !separates;
    afterSeparator = separates;
  }
  return count;
}

}  // namespace qel
