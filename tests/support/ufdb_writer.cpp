/*
 * Collects the entries of a UFDB file section by section and lays them out on request. Black
 * entries and keywords also add a two-byte reference to their section, the offset of a category
 * record that equal lists share. The layout joins these references in the order keywords, black
 * masks, black keys, so each must be added together with its entry. Laying out changes nothing, so
 * entries can be added afterwards and the file taken again.
 */
#include "support/ufdb_writer.h"

#include <md5.h>
#include <unicode/unistr.h>

#include <stdexcept>

#include "support/little_endian.h"

namespace qel::test {
namespace {

constexpr uint32_t kVersion = 0x00010000;
// Magic and version take 8 bytes, the five sections with a count 12 each and the three without one
// 8 each: 8 + 60 + 24 = 92. A change to the sections placed below must change this too.
constexpr size_t kHeaderSize = 92;
constexpr size_t kKeySize = 8;

// Throws instead of cutting a value that is too wide: 65535 fits two bytes, 65536 does not. The
// width can be at most 4, the bytes that le32 gives.
std::string littleEndian(size_t value, size_t width) {
  if (value >> (8 * width) != 0) throw std::invalid_argument("too much for one UFDB file");
  return le32(static_cast<uint32_t>(value)).substr(0, width);
}

std::string terminated(std::string_view mask) { return std::string(mask) + '\0'; }

std::string terminatedUtf16(std::string_view utf8) {
  const auto units = icu::UnicodeString::fromUTF8(utf8);
  std::string bytes;
  // The length counts UTF-16 units, so a character beyond the first 65536 code points is written
  // as two units, four bytes.
  for (int32_t i = 0; i < units.length(); ++i) bytes += littleEndian(units[i], 2);
  return bytes + littleEndian(0, 2);
}

}  // namespace

std::string ufdbUrlKey(std::string_view text) {
  uint8_t digest[MD5_DIGEST_LENGTH];
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  MD5Final(digest, &context);
  std::string key;
  // Folds the 16 bytes of the digest into 8: key byte 0 is digest byte 0 XOR digest byte 8.
  for (size_t i = 0; i < kKeySize; ++i) key += static_cast<char>(digest[i] ^ digest[i + kKeySize]);
  return key;
}

void UfdbWriter::Section::add(std::string_view entry, std::string_view reference) {
  bytes += entry;
  references += reference;
  ++count;
}

// Lists are equal only if their pairs stand in the same order, so a reordered list gets a record
// of its own. The answer refers into a std::map, whose elements stay in place when others are
// added.
const std::string& UfdbWriter::referenceTo(const Categories& categories) {
  if (const auto known = references_.find(categories); known != references_.end()) {
    return known->second;
  }
  // The offset must be taken before the record is added. After a first list of two pairs, 1 + 2 *
  // 2 = 5 bytes, the next reference is 5. This line throws once the offset passes 65535, and the
  // next one for more than 255 pairs, both before anything is stored.
  const std::string reference = littleEndian(categories_.bytes.size(), 2);
  std::string record = littleEndian(categories.size(), 1);
  for (const CategoryWeight& pair : categories) {
    record += {static_cast<char>(pair.category), static_cast<char>(pair.weight)};
  }
  categories_.add(record);
  return references_[categories] = reference;
}

UfdbWriter& UfdbWriter::blackUrl(std::string_view url, const Categories& categories) {
  // The arguments are evaluated before the call, so if the reference cannot be made, no key is
  // left without one.
  blackKeys_.add(ufdbUrlKey(url), referenceTo(categories));
  return *this;
}

UfdbWriter& UfdbWriter::whiteUrl(std::string_view url) {
  whiteKeys_.add(ufdbUrlKey(url));
  return *this;
}

UfdbWriter& UfdbWriter::blackMask(std::string_view mask, const Categories& categories) {
  blackMasks_.add(terminated(mask), referenceTo(categories));
  return *this;
}

UfdbWriter& UfdbWriter::whiteMask(std::string_view mask) {
  whiteMasks_.add(terminated(mask));
  return *this;
}

UfdbWriter& UfdbWriter::keyword(std::string_view word, const Categories& categories) {
  words_.add(terminatedUtf16(word), referenceTo(categories));
  return *this;
}

std::string UfdbWriter::bytes() const {
  std::string header = "UFDB" + littleEndian(kVersion, 4);
  std::string body;
  const auto place = [&](std::string_view bytes) {
    // The offset is the size of the body so far, so the header must be extended before the bytes
    // are appended. The order of the calls below sets both the header's fields and the body's
    // layout.
    header += littleEndian(kHeaderSize + body.size(), 4) + littleEndian(bytes.size(), 4);
    body += bytes;
  };
  const auto placeCounted = [&](std::string_view bytes, size_t count) {
    place(bytes);
    header += littleEndian(count, 4);
  };
  const std::string references = words_.references + blackMasks_.references + blackKeys_.references;

  placeCounted(categories_.bytes, categories_.count);
  placeCounted(words_.bytes, words_.count);
  place({});  // word hashes, which nothing reads
  placeCounted(blackMasks_.bytes, blackMasks_.count);
  place(blackKeys_.bytes);
  placeCounted(whiteMasks_.bytes, whiteMasks_.count);
  place(whiteKeys_.bytes);
  placeCounted(references, references.size() / 2);
  return header + body;
}

}  // namespace qel::test
