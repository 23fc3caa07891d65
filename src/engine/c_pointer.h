#pragma once

#include <memory>

namespace qel {

template <auto Release>
struct Releaser {
  template <class T>
  void operator()(T* object) const {
    Release(object);
  }
};

// Owns an object of a C library: CPointer<UConverter, ucnv_close>.
template <class T, auto Release>
using CPointer = std::unique_ptr<T, Releaser<Release>>;

}  // namespace qel
