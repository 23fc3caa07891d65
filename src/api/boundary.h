// What every export does where the host's C meets our C++.
#pragma once

#include <qelengine/qelengine.h>

#include <new>
#include <string_view>

namespace qel {

// Runs an export's body so that nothing unwinds into the host.
template <class Body>
QEL_ERROR guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return QEL_NO_MEMORY;
  } catch (...) {
    return QEL_FAILED;
  }
}

// The same for an export that has one answer for every exception.
template <class Result, class Body>
Result guardedAs(Result onException, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onException;
  }
}

// A null pointer may stand only for no bytes at all.
inline bool isBuffer(const void* data, size_t size) { return data || size == 0; }

inline std::string_view bytesOf(const void* data, size_t size) {
  return {static_cast<const char*>(data), size};
}

}  // namespace qel
