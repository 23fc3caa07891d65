// The one way to PCRE2. Patterns work on bytes, and take their options inline: "(?is)...".
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace qel {

// A compiled pattern. It never changes, so one static object serves every thread.
class Regex {
 public:
  // Throws std::invalid_argument for a pattern that does not compile.
  explicit Regex(std::string_view pattern);
  ~Regex();

 private:
  friend class RegexSearch;
  struct Compiled;

  std::unique_ptr<Compiled> compiled_;
};

// Searches with a pattern any number of times, on one thread, and holds the latest match.
class RegexSearch {
 public:
  explicit RegexSearch(const Regex& regex);
  ~RegexSearch();

  // Looks for the first match that starts at `from` or later.
  bool find(std::string_view text, size_t from = 0);

  // A view into the text of the latest match; nothing for a group that took no part in it. Group 0
  // is the whole match.
  std::optional<std::string_view> group(size_t number) const;

 private:
  struct Match;

  const Regex& regex_;
  std::unique_ptr<Match> match_;
};

}  // namespace qel
