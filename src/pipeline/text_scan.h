// The steps of a hand-written scan. Each takes what it reads off the text, and leaves the text
// alone when that is not there. Words are compared without case.
#pragma once

#include <string_view>

#include "engine/ascii.h"
#include "http/front.h"

namespace qel {

constexpr bool takePrefix(std::string_view& text, std::string_view word) {
  if (!startsWithNoCase(text, word)) return false;
  text.remove_prefix(word.size());
  return true;
}

constexpr bool takeSuffix(std::string_view& text, std::string_view word) {
  if (text.size() < word.size() || !equalsNoCase(text.substr(text.size() - word.size()), word)) {
    return false;
  }
  text.remove_suffix(word.size());
  return true;
}

// Answers the run of bytes that it has taken, which may be empty.
template <class Test>
constexpr std::string_view takeWhile(std::string_view& text, Test belongs) {
  size_t length = 0;
  while (length < text.size() && belongs(text[length])) ++length;
  return takeFront(text, length);
}

// Takes a word together with the run of `isGap` bytes in front of it.
template <class Test>
constexpr bool takeAfterGap(std::string_view& text, Test isGap, std::string_view word) {
  std::string_view rest = text;
  takeWhile(rest, isGap);
  if (!takePrefix(rest, word)) return false;
  text = rest;
  return true;
}

}  // namespace qel
