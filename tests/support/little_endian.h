#pragma once

#include <cstdint>
#include <string>

namespace qel::test {

// The four bytes of a number in a base file.
inline std::string le32(uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

}  // namespace qel::test
