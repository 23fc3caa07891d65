/*
 * Lays the sets end to end in one array, with a second array that holds where each begins and
 * where the last ends. Adding appends to both and compacting may move both, so a span handed out
 * earlier must not be used after either call. Set indices stay valid throughout.
 */
#include "urldb/category_sets.h"

#include "urldb/shrink.h"

namespace um::db {
namespace {

constexpr size_t kReservedEntries = 8192;
constexpr size_t kReservedStarts = 4096;
constexpr size_t kWastefulBytes = 4096;
constexpr size_t kWastefulPercent = 30;

struct Room {
  size_t used;
  size_t spare;

  bool wasteful() const {
    if (used == 0) return spare != 0;
    // With 20,000 bytes used, more than 6,000 must be spare.
    return spare >= kWastefulBytes && spare > used / 100 * kWastefulPercent;
  }
};

template <typename T>
Room roomOf(const std::vector<T>& values) {
  return {values.size() * sizeof(T), (values.capacity() - values.size()) * sizeof(T)};
}

}  // namespace

CategorySetStorage::CategorySetStorage() {
  entries_.reserve(kReservedEntries);
  starts_.reserve(kReservedStarts);
  starts_.push_back(0);
}

SetIndex CategorySetStorage::add(CategorySet set) {
  // The offset goes first because taking it back cannot throw.
  starts_.push_back(static_cast<uint32_t>(entries_.size() + set.size()));
  try {
    entries_.insert(entries_.end(), set.begin(), set.end());
  } catch (...) {
    starts_.pop_back();
    throw;
  }
  return static_cast<SetIndex>(size() - 1);
}

void CategorySetStorage::compact() {
  const Room entries = roomOf(entries_);
  const Room starts = roomOf(starts_);
  const Room both{entries.used + starts.used, entries.spare + starts.spare};
  // Two arrays with 5,000 bytes used and 3,000 spare each pass alone, but their joint 6,000 spare
  // bytes are worth a copy.
  const bool onlyTogether = !entries.wasteful() && !starts.wasteful() && both.wasteful();
  if (entries.wasteful() || onlyTogether) shrinkToSize(entries_);
  if (starts.wasteful() || onlyTogether) shrinkToSize(starts_);
}

}  // namespace um::db
