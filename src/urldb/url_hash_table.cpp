#include "urldb/url_hash_table.h"

#include <md5.h>

#include <algorithm>
#include <numeric>

#include "urldb/shrink.h"
#include "urldb/zip_iterator.h"

namespace um::db {
namespace {

// About one cache line of keys, for half a byte of directory a key.
constexpr size_t kKeysPerBucket = 8;

}  // namespace

UrlKey FoldedMd5(std::string_view text) {
  uint8_t digest[MD5_DIGEST_LENGTH];
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  MD5Final(digest, &context);
  return boost::endian::load_little_u64(digest) ^
         boost::endian::load_little_u64(digest + sizeof(UrlKey));
}

void SetIndexCollector::add(SetIndex index) {
  if (queue_.empty()) {
    if (runCount_ == 0) runValue_ = index;
    if (index == runValue_) {
      ++runCount_;
      return;
    }
    spillRun();
  }
  queue_.push(index);
}

void SetIndexCollector::spillRun() {
  try {
    for (size_t i = 0; i < runCount_; ++i) queue_.push(runValue_);
  } catch (...) {
    queue_.clear();
    throw;
  }
}

PackedUIntArray SetIndexCollector::sortAndPack(std::vector<UrlKey>& keys) {
  if (queue_.empty()) {
    std::sort(keys.begin(), keys.end());
    return {0, runCount_, runValue_};
  }
  const ZipIterator first(keys.data(), queue_.front());
  std::sort(first, first + std::ssize(keys),
            [](const auto& a, const auto& b) { return a.key < b.key; });
  return PackedUIntArray::pack(queue_);
}

void UrlHashTable::Load(const Section& section, ReadableFileI& file) {
  if (section.empty()) return;
  const size_t known = keys_.size();
  keys_.resize(known + section.count);
  const std::span<UrlKey> added = std::span(keys_).subspan(known);
  try {
    ReadFileBlock(added.data(), added.size_bytes(), file, section.offset);
  } catch (...) {
    keys_.resize(known);
    throw;
  }
  for (UrlKey& key : added) boost::endian::little_to_native_inplace(key);
}

void UrlHashTable::LoadWithCategories(const Section& section, ReadableFileI& file,
                                      SetIndexCollector& sets, CategoryReferences references) {
  Load(section, file);
  try {
    for (size_t i = 0; i < section.count; ++i) sets.add(references[i]);
  } catch (...) {
    // Only their order pairs keys with indexes, so a key without one would shift all later keys.
    keys_.resize(sets.size());
    throw;
  }
}

void UrlHashTable::Finalize(SetIndexCollector& sets) {
  shrinkToSize(keys_);
  setIndexes_ = sets.sortAndPack(keys_);
  buildDirectory();
}

std::optional<SetIndex> UrlHashTable::find(UrlKey key) const {
  const size_t bucket = bucketOf(key);
  const auto last = keys_.begin() + bucketStarts_[bucket + 1];
  const auto found = std::lower_bound(keys_.begin() + bucketStarts_[bucket], last, key);
  if (found == last || *found != key) return std::nullopt;
  return setIndexes_.get(static_cast<size_t>(found - keys_.begin()));
}

// Scales the key's upper half to the number of buckets, which keeps the order of the keys.
size_t UrlHashTable::bucketOf(UrlKey key) const {
  return (key >> 32) * (bucketStarts_.size() - 1) >> 32;
}

void UrlHashTable::buildDirectory() {
  const size_t buckets = keys_.size() / kKeysPerBucket + 1;
  bucketStarts_.assign(buckets + 1, 0);
  for (const UrlKey key : keys_) ++bucketStarts_[bucketOf(key) + 1];
  std::partial_sum(bucketStarts_.begin(), bucketStarts_.end(), bucketStarts_.begin());
}

}  // namespace um::db
