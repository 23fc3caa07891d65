// Entity decoding and the other text functions that scripts apply to page text.
#include <algorithm>
#include <cctype>
#include <string>

#include "fuzz_input.h"
#include "script/module/html_entities.h"
#include "script/module/words.h"

using namespace qel;
using fuzz::require;

namespace {

void checkEntities(std::string_view text) {
  const std::string decoded = decodeHtmlEntities(text);
  require(decoded.size() <= text.size(), "decoding never grows the text");

  const size_t cut = text.find(';', text.size() / 2) + 1;  // 0 when there is none
  require(decodeHtmlEntities(text.substr(0, cut)) + decodeHtmlEntities(text.substr(cut)) == decoded,
          "no reference reaches past a semicolon");

  std::string escaped;
  for (const char c : text) escaped += c == '&' ? "&amp;" : std::string(1, c);
  require(decodeHtmlEntities(escaped) == text, "an escaped text comes back");
}

void checkPunctuation(std::string_view text) {
  std::string model(text);
  const auto separates = [](unsigned char c) {
    return c == 0 || std::isspace(c) || std::ispunct(c);
  };
  std::replace_if(model.begin(), model.end(), separates, ' ');
  const auto bothSpaces = [](char a, char b) { return a == ' ' && b == ' '; };
  model.erase(std::unique(model.begin(), model.end(), bothSpaces), model.end());
  require(clearPunctuation(text) == model, "punctuation is that of the C locale");
}

void checkWords(std::string_view text) {
  constexpr std::string_view kSeparators = "\n\v\r ,.:;";
  size_t words = 0;
  size_t wordBytes = 0;
  for (size_t end = 0, begin; (begin = text.find_first_not_of(kSeparators, end)) != text.npos;) {
    end = std::min(text.find_first_of(kSeparators, begin), text.size());
    ++words;
    wordBytes += end - begin;
  }
  const WordCount count = countWordsAndSeparators(text);
  require(count.words == words, "every run between separators is a word");
  require(count.separators + wordBytes == text.size(), "every other byte is a separator");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::textOf(data, size);
  checkEntities(text);
  checkPunctuation(text);
  checkWords(text);
  return 0;
}
