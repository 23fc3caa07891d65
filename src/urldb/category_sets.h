#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

namespace um::db {

struct CategoryWeight {
  uint8_t category;
  uint8_t weight;

  auto operator<=>(const CategoryWeight&) const = default;
};

// Sorted by category, then by weight.
using CategorySet = std::span<const CategoryWeight>;
using SetIndex = uint32_t;

// Every distinct set of the database, once. URLs, masks and keywords keep only a set's index.
class CategorySetStorage {
 public:
  CategorySetStorage();

  size_t size() const { return starts_.size() - 1; }

  // An index that names no set gives no pairs.
  CategorySet operator[](SetIndex index) const {
    if (index >= size()) return {};
    return CategorySet(entries_).subspan(starts_[index], starts_[index + 1] - starts_[index]);
  }

  // Changes nothing when it throws.
  SetIndex add(CategorySet set);

  // Gives spare room back where there is enough of it to be worth a copy.
  void compact();

 private:
  std::vector<CategoryWeight> entries_;
  std::vector<uint32_t> starts_;  // set i is entries_[starts_[i], starts_[i + 1])
};

}  // namespace um::db
