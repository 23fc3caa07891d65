#pragma once

#include <boost/endian/conversion.hpp>
#include <cstdint>
#include <string_view>

namespace qel {

// The caller has checked that four bytes are there.
inline uint32_t uint32At(std::string_view bytes, size_t offset) {
  return boost::endian::load_little_u32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

}  // namespace qel
