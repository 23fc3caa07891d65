/*
 * Loads a keyword section by decoding its strings in file order and adding each to the pattern
 * store. The string at position i belongs to the reference at position i, so none may be skipped.
 * The section's count decides how many are read, and a block that runs out earlier is a format
 * error.
 */
#include "urldb/keyword_block.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "urldb/errors.h"

namespace um::db::keyword {
namespace {

constexpr size_t kUnitSize = sizeof(char16_t);

// Takes NUL-terminated UTF-16LE strings off a block.
class Utf16Reader {
 public:
  explicit Utf16Reader(std::span<const uint8_t> block) : rest_(block) {}

  // A surrogate without its partner is encoded on its own.
  void readAsUtf8(std::vector<Symbol>& text) {
    text.clear();
    while (uint32_t point = take()) {
      // The trail is only peeked at until it is known to fit, so any other unit stays for the next
      // round. The units D83D DE00 give U+1F600, which is four bytes of UTF-8.
      if (U16_IS_LEAD(point) && U16_IS_TRAIL(peek())) point = U16_GET_SUPPLEMENTARY(point, take());
      uint8_t bytes[U8_MAX_LENGTH];
      size_t size = 0;
      U8_APPEND_UNSAFE(bytes, size, point);
      text.insert(text.end(), bytes, bytes + size);
    }
  }

 private:
  uint16_t peek() const {
    // Also stops a string that lacks its terminator.
    requireFormat(!rest_.empty());
    return boost::endian::load_little_u16(rest_.data());
  }

  uint16_t take() {
    const uint16_t unit = peek();
    rest_ = rest_.subspan(kUnitSize);
    return unit;
  }

  std::span<const uint8_t> rest_;
};

// Narrows the view by at most one star on each side: "abc*" becomes "abc" with kStartsAtBoundary
// alone. The size is tested again for the front, since a lone "*" is used up as the trailing star.
Kind stripStars(std::span<const Symbol>& text) {
  Kind kind = kStartsAtBoundary | kEndsAtBoundary;
  if (!text.empty() && text.back() == '*') {
    text = text.first(text.size() - 1);
    kind &= ~kEndsAtBoundary;
  }
  if (!text.empty() && text.front() == '*') {
    text = text.subspan(1);
    kind &= ~kStartsAtBoundary;
  }
  return kind;
}

}  // namespace

void LoadKeywordBlock(const Section& section, ReadableFileI& file, CategoryReferences references,
                      PatternStore& keywords, BlockPool& pool) {
  if (section.empty()) return;
  // Units are taken two bytes at a time, so an odd size would leave half a unit to be read past
  // the end.
  requireFormat(section.size % kUnitSize == 0);
  const SectionBuffer buffer(section, file, pool);
  Utf16Reader reader(buffer.bytes());
  std::vector<Symbol> written;
  for (size_t i = 0; i < section.count; ++i) {
    reader.readAsUtf8(written);
    std::span<const Symbol> text = written;
    const Kind kind = stripStars(text);
    keywords.add(text, patternValue(references[i], kind));
  }
}

}  // namespace um::db::keyword
