#pragma once

#include <vector>

namespace um {

// Unlike shrink_to_fit, it is binding, and it does not hide a failed allocation.
template <typename T>
void shrinkToSize(std::vector<T>& values) {
  if (values.capacity() > values.size()) std::vector<T>(values).swap(values);
}

}  // namespace um
