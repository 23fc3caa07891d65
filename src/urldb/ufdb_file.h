// The frame of a UFDB file: its header and its sections. See docs/format-ufdb.md.
#pragma once

#include <span>

#include "urldb/block_pool.h"
#include "urldb/check_factory.h"

namespace um::db {

struct Section {
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t count = 0;

  // A count without bytes is no error: such a section has no entries, but still owns references.
  bool empty() const { return size == 0 || count == 0; }
};

struct UfdbHeader {
  Section categories;
  Section words;
  Section wordHashes;
  Section blackUrls;
  Section blackUrlHashes;
  Section whiteUrls;
  Section whiteUrlHashes;
  Section references;
};

// Every section of the answer lies within the file, and every entry that needs a reference has one.
UfdbHeader ReadUfdbHeader(ReadableFileI& file);

// Fills the whole buffer or throws intl::FileIOError.
void ReadFileBlock(void* buffer, size_t size, ReadableFileI& file, uint32_t offset);

// A section's bytes, read into a pool block.
class SectionBuffer {
 public:
  SectionBuffer(const Section& section, ReadableFileI& file, BlockPool& pool);

  std::span<const uint8_t> bytes() const { return {block_->data(), block_->used}; }

 private:
  BlockPool::BlockPtr block_;
};

}  // namespace um::db
