// Writes the UFDB files that docs/format-ufdb.md describes.
//
//   std::string file = UfdbWriter()
//                          .blackUrl("casino.example", {{3, 100}})
//                          .whiteUrl("casino.example/help")
//                          .blackMask("*.bets.example", {{3, 80}, {7, 20}})
//                          .keyword("jackpot*", {{3, 40}})
//                          .bytes();
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qel::test {

struct CategoryWeight {
  uint8_t category;
  uint8_t weight;

  auto operator<=>(const CategoryWeight&) const = default;
};

using Categories = std::vector<CategoryWeight>;

// The eight bytes under which a host or URL is listed.
std::string ufdbUrlKey(std::string_view text);

// Entries are written as given, so a test can write what the library refuses, such as an empty
// keyword. What the format cannot express throws std::invalid_argument.
class UfdbWriter {
 public:
  // A host, or a host and a path, in the form that the library looks up: in lower case, without
  // scheme, "www.", port, query or trailing '/'.
  UfdbWriter& blackUrl(std::string_view url, const Categories& categories);
  UfdbWriter& whiteUrl(std::string_view url);

  // A pattern over that same form: '*' is any run of bytes, '?' any one, and '\' escapes.
  UfdbWriter& blackMask(std::string_view mask, const Categories& categories);
  UfdbWriter& whiteMask(std::string_view mask);

  // UTF-8. A '*' at either end lets the match begin or end inside a word.
  UfdbWriter& keyword(std::string_view word, const Categories& categories);

  // The file, without its container.
  std::string bytes() const;

 private:
  struct Section {
    std::string bytes;
    uint32_t count = 0;
    std::string references;

    void add(std::string_view entry, std::string_view reference = {});
  };

  const std::string& referenceTo(const Categories& categories);

  std::map<Categories, std::string> references_;
  Section categories_, words_, blackMasks_, blackKeys_, whiteMasks_, whiteKeys_;
};

}  // namespace qel::test
