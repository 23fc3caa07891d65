#include "urldb/category_loader.h"

#include <algorithm>
#include <cstring>

#include "urldb/errors.h"

namespace um::db {
namespace {

constexpr SetIndex kSetLimit = 1 << 24;  // an index must fit the three bytes of the least record
constexpr size_t kMaxPairs = UINT8_MAX;

size_t recordSize(const uint8_t* record) { return 1 + record[0] * sizeof(CategoryWeight); }

void validateRecords(std::span<const uint8_t> rest, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    requireFormat(!rest.empty() && rest[0] != 0 && recordSize(rest.data()) <= rest.size());
    rest = rest.subspan(recordSize(rest.data()));
  }
}

// The offsets at which a record starts.
class RecordStarts {
 public:
  static size_t bytesFor(size_t sectionSize) { return (sectionSize + 7) / 8; }

  RecordStarts(uint8_t* bits, size_t sectionSize) : bits_(bits), sectionSize_(sectionSize) {
    std::fill_n(bits, bytesFor(sectionSize), 0);
  }

  void mark(size_t offset) { bits_[offset / 8] |= 1 << offset % 8; }
  bool has(size_t offset) const {
    return offset < sectionSize_ && (bits_[offset / 8] >> offset % 8 & 1) != 0;
  }

 private:
  uint8_t* bits_;
  size_t sectionSize_;
};

}  // namespace

template <typename A, typename B>
bool CategorySetLoader::BySet::operator()(const A& a, const B& b) const {
  return std::ranges::lexicographical_compare(setOf(a), setOf(b));
}

CategorySetLoader::CategorySetLoader(CategorySetStorage& storage, BlockPool& pool)
    : storage_(storage), pool_(pool), nodes_(pool), tree_(BySet{&storage}) {}

FileReferences CategorySetLoader::LoadCategorySets(const UfdbHeader& header, ReadableFileI& file) {
  const size_t sectionSize = header.categories.size;
  const size_t bitmapSize = RecordStarts::bytesFor(sectionSize);
  uint8_t* const records = reserveBuffer(sectionSize + bitmapSize + header.references.size);
  uint8_t* const references = records + sectionSize + bitmapSize;
  ReadFileBlock(records, sectionSize, file, header.categories.offset);
  ReadFileBlock(references, header.references.size, file, header.references.offset);

  const uint32_t recordCount = header.categories.empty() ? 0 : header.categories.count;
  validateRecords({records, sectionSize}, recordCount);
  RecordStarts starts(records + sectionSize, sectionSize);
  for (size_t i = 0, offset = 0; i < recordCount; ++i) {
    uint8_t* const record = records + offset;
    starts.mark(offset);
    offset += recordSize(record);
    boost::endian::store_little_u24(record, intern(record));
  }

  const CategoryReferences all(records, references);
  for (size_t i = 0; i < header.references.count; ++i) requireFormat(starts.has(all.offsetOf(i)));
  const CategoryReferences blackUrls = all.after(header.words).after(header.wordHashes);
  return {
      .words = all, .blackUrls = blackUrls, .blackUrlHashes = blackUrls.after(header.blackUrls)};
}

uint8_t* CategorySetLoader::reserveBuffer(size_t size) {
  if (!buffer_ || buffer_->size < size) buffer_ = pool_.allocateBestFit(size);
  return buffer_->data();
}

SetIndex CategorySetLoader::intern(const uint8_t* record) {
  CategoryWeight pairs[kMaxPairs];
  const size_t count = record[0];
  std::memcpy(pairs, record + 1, count * sizeof(CategoryWeight));
  std::sort(pairs, pairs + count);
  const CategorySet set(pairs, count);

  InterningTree::insert_commit_data place;
  const auto [known, isNew] = tree_.insert_check(set, tree_.key_comp(), place);
  if (!isNew) return known->index;

  requireFormat(storage_.size() < kSetLimit);
  Node& node = nodes_.create();
  node.index = storage_.add(set);
  tree_.insert_commit(node, place);
  return node.index;
}

}  // namespace um::db
