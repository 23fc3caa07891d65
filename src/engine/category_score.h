#pragma once

#include <cstdint>
#include <vector>

namespace qel {

struct CategoryScore {
  uint32_t weight = 0;
  uint32_t count = 0;   // how many results were added
  uint32_t reason = 0;  // a QEL_Reason, where one is kept

  bool operator==(const CategoryScore&) const = default;
};

// Indexed by category number.
using CategoryScores = std::vector<CategoryScore>;

}  // namespace qel
