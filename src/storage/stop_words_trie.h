#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct StopWordMatch {
  std::string word;  // as it was added, with its stars
  uint32_t begin = 0;

  bool operator==(const StopWordMatch&) const = default;
};

// Finds stored words among the words of a text, which only spaces separate. A '*' at either end of
// a stored word lets the text's word go on at that end, and a '?' stands for any byte.
class StopWordsTrie {
 public:
  void addWord(std::string_view word);

  // Appends the matches from left to right. Each begins where the text's word does, except that a
  // word with two stars begins where it was found.
  void search(std::string_view text, std::vector<StopWordMatch>& matches) const;

 private:
  class Trie {
   public:
    void insert(std::string_view word);

    // Calls `found` with every stored word that `rest` starts with.
    template <class Found>
    void walk(std::string_view rest, const Found& found, size_t node = kRoot) const;

   private:
    struct Node {
      std::map<char, size_t> children;
      std::optional<std::string> word;  // set where one ends
    };

    static constexpr size_t kRoot = 0;

    std::vector<Node> nodes_ = std::vector<Node>(1);
  };

  void searchWord(std::string_view text, size_t begin, size_t end,
                  std::vector<StopWordMatch>& matches) const;

  Trie suffixes_;
  Trie prefixes_;
  Trie infixes_;
  Trie exact_;
};

}  // namespace qel
