#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The title, and the contents of the description, keywords and robots meta tags.
struct HeadTexts {
  std::optional<std::string_view> title;
  std::vector<std::string_view> nameFirst;  // by the order of the tag's two attributes
  std::vector<std::string_view> contentFirst;

  bool operator==(const HeadTexts&) const = default;
};

// Finds the texts that describe a page which arrives in pieces.
class HeadScan {
 public:
  // Answers the meta tags that the piece completes, and at most one title. A title that the piece
  // cuts comes in two parts: what is there now, and the rest with its end tag. All that lies before
  // the end of the last text is not looked at again. The views live until the next call.
  HeadTexts feed(std::string_view piece);

  void reset();

 private:
  // Walks through the pending text by segments, each of which ends with the next '>'.
  struct Cursor {
    size_t begin = 0;     // of the segment under way
    size_t searched = 0;  // no '>' lies between `begin` and here

    std::optional<std::string_view> next(std::string_view pending);
    void skipTo(size_t offset);
  };

  std::optional<std::string_view> findTitle(size_t& consumed);
  void dropPassedText();

  std::string pending_;
  Cursor titles_;  // never ahead of metas_ between calls
  Cursor metas_;
};

}  // namespace qel
