// Words are kept without their outer stars, in one trie for each way of placing those. A search
// walks the tries along the text: the exact and the prefix trie from the start of each word, the
// suffix and the infix trie from every byte.
#include "storage/stop_words_trie.h"

#include <algorithm>

namespace qel {
namespace {

constexpr char kStar = '*';
constexpr char kAnyByte = '?';

}  // namespace

void StopWordsTrie::Trie::insert(std::string_view word) {
  size_t node = kRoot;
  for (const char byte : word) {
    if (!nodes_[node].children.contains(byte)) {
      nodes_.emplace_back();
      nodes_[node].children.emplace(byte, nodes_.size() - 1);
    }
    node = nodes_[node].children.at(byte);
  }
  nodes_[node].word = word;
}

template <class Found>
void StopWordsTrie::Trie::walk(std::string_view rest, const Found& found, size_t node) const {
  const Node& here = nodes_[node];
  if (here.word) found(*here.word);
  if (rest.empty()) return;
  for (const char edge : {rest.front(), kAnyByte}) {
    const auto child = here.children.find(edge);
    if (child != here.children.end()) walk(rest.substr(1), found, child->second);
  }
}

void StopWordsTrie::addWord(std::string_view word) {
  if (word.empty()) return;
  const bool openStart = word.starts_with(kStar);
  const bool openEnd = word.ends_with(kStar);
  if (openStart) word.remove_prefix(1);
  if (word.ends_with(kStar)) word.remove_suffix(1);

  if (openStart) {
    (openEnd ? infixes_ : suffixes_).insert(word);
  } else {
    (openEnd ? prefixes_ : exact_).insert(word);
  }
}

void StopWordsTrie::search(std::string_view text, std::vector<StopWordMatch>& matches) const {
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find(' ', begin), text.size());
    searchWord(text, begin, end, matches);
    begin = end + 1;
  }
}

void StopWordsTrie::searchWord(std::string_view text, size_t begin, size_t end,
                               std::vector<StopWordMatch>& matches) const {
  const auto keep = [&](std::string word, size_t position) {
    matches.push_back({std::move(word), static_cast<uint32_t>(position)});
  };

  exact_.walk(text.substr(begin), [&](const std::string& word) {
    if (word.size() >= end - begin) keep(word, begin);
  });
  prefixes_.walk(text.substr(begin), [&](const std::string& word) { keep(word + kStar, begin); });

  // The space after a word belongs to it.
  for (size_t position = begin; position <= end && position < text.size(); ++position) {
    suffixes_.walk(text.substr(position), [&](const std::string& word) {
      if (word.size() == end - position) keep(kStar + word, begin);
    });
    infixes_.walk(text.substr(position),
                  [&](const std::string& word) { keep(kStar + word + kStar, position); });
  }
}

}  // namespace qel
