#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// Finds the end of a gzip member's header (RFC 1952) in bytes that arrive in arbitrary pieces.
// Optional fields are passed over, not stored, so an endless file name costs no memory.
class GzipHeader {
 public:
  enum class Result { kComplete, kNotGzip, kNeedMore };

  // Removes the header's bytes from the front of `data`.
  Result parseGzipHeader(std::string_view& data);

  bool begun() const { return !fixed_.empty(); }

 private:
  // Each answers whether its field is complete.
  bool skipExtra(std::string_view& data);
  bool skipText(uint8_t flag, std::string_view& data);

  // The header's fields of fixed size, as far as they have come.
  std::string fixed_;
  std::string extraLength_;
  std::string checksum_;

  size_t extraSkipped_ = 0;
  uint8_t textsSkipped_ = 0;  // their flags
};

}  // namespace qel
