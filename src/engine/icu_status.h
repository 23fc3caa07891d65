#pragma once

#include <unicode/utypes.h>

#include <new>

namespace qel {

// ICU's lack of memory is thrown like our own, so that it is never taken for bad input.
inline bool icuSucceeded(UErrorCode status) {
  if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
  return U_SUCCESS(status);
}

}  // namespace qel
