/*
 * Reads the fixed header of a database file, checks its sections against the file's size and each
 * other, and loads single sections into pool blocks. Header fields are taken strictly in sequence,
 * so the order of the calls is the file layout. Offsets and sizes are checked before the header is
 * handed out.
 */
#include "urldb/ufdb_file.h"

#include <boost/endian/conversion.hpp>

#include "urldb/errors.h"

namespace um::db {
namespace {

// 23 words of 4 bytes: magic, version, five sections of three fields and three of two.
constexpr size_t kHeaderSize = 92;
constexpr uint32_t kMagic = 0x42444655;  // "UFDB"
constexpr uint32_t kMajorVersion = 1;
constexpr uint32_t kHashSize = 8;

// Fetches the header in one read and then steps through it; nothing checks the position, so
// callers must take no more than 23 numbers.
class HeaderFields {
 public:
  explicit HeaderFields(ReadableFileI& file) { ReadFileBlock(bytes_, kHeaderSize, file, 0); }

  uint32_t number() {
    position_ += sizeof(uint32_t);
    return boost::endian::load_little_u32(bytes_ + position_ - sizeof(uint32_t));
  }

  // Braced initializers are evaluated left to right, so the fields are read in this order.
  Section countedSection() { return {.offset = number(), .size = number(), .count = number()}; }

  Section hashSection() {
    Section section{.offset = number(), .size = number()};
    // The count is not in the file; it follows from the size, rounded down.
    section.count = section.size / kHashSize;
    return section;
  }

 private:
  uint8_t bytes_[kHeaderSize];
  size_t position_ = 0;
};

// In 64 bits, where no sum of a few 32-bit fields can wrap.
void validate(const UfdbHeader& header, uint64_t fileSize) {
  uint64_t total = kHeaderSize;
  for (const Section& section :
       {header.categories, header.references, header.words, header.wordHashes, header.blackUrls,
        header.blackUrlHashes, header.whiteUrls, header.whiteUrlHashes}) {
    // Offset 0xFFFFFFFF with size 2 would come to 1 in 32 bits and pass.
    requireFormat(uint64_t{section.offset} + section.size <= fileSize);
    total += section.size;
  }
  // Sections that share bytes each pass the check above, but here they count in full, so all of
  // them together ask for no more than the file holds.
  requireFormat(total <= fileSize);

  // Ten words, twenty word hashes, five black URLs and five of their hashes need 40 references in
  // 80 bytes. White URLs have none.
  const uint64_t referrers = uint64_t{header.words.count} + header.wordHashes.count +
                             header.blackUrls.count + header.blackUrlHashes.count;
  requireFormat(header.references.count == referrers);
  requireFormat(header.references.size == referrers * sizeof(uint16_t));
}

}  // namespace

UfdbHeader ReadUfdbHeader(ReadableFileI& file) {
  HeaderFields fields(file);
  const uint32_t magic = fields.number();
  const uint32_t version = fields.number();
  // The major version is the upper half: 0x00010003 is accepted, 0x00020000 is not.
  if (magic != kMagic || version >> 16 != kMajorVersion) throw Error(ErrorCode::kNotUfdb);

  // The references come last in the file although validate() ties them to earlier sections. Moving
  // an initializer would shift what the later ones read.
  const UfdbHeader header{.categories = fields.countedSection(),
                          .words = fields.countedSection(),
                          .wordHashes = fields.hashSection(),
                          .blackUrls = fields.countedSection(),
                          .blackUrlHashes = fields.hashSection(),
                          .whiteUrls = fields.countedSection(),
                          .whiteUrlHashes = fields.hashSection(),
                          .references = fields.countedSection()};
  validate(header, file.Size());
  return header;
}

void ReadFileBlock(void* buffer, size_t size, ReadableFileI& file, uint32_t offset) {
  file.Seek(offset);
  const int64_t copied = file.Read(buffer, size);
  // Tested before the size, so that a failed read is not reported as a short one.
  if (copied == ReadableFileI::kFailed) throw intl::FileIOError(intl::FileIOCode::kReadFailed);
  if (static_cast<uint64_t>(copied) != size) throw intl::FileIOError(intl::FileIOCode::kShortRead);
}

SectionBuffer::SectionBuffer(const Section& section, ReadableFileI& file, BlockPool& pool)
    : block_(pool.allocateBestFit(section.size)) {
  ReadFileBlock(block_->data(), section.size, file, section.offset);
  // Set after the read, which throws unless the whole section has arrived.
  block_->used = section.size;
}

}  // namespace um::db
