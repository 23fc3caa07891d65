#pragma once

#include <cstdint>
#include <string_view>

#include "urldb/check_factory.h"

namespace qel {

// Bytes in memory, as the file that the URL library reads. The bytes are borrowed.
class PseudoFile final : public um::ReadableFileI {
 public:
  explicit PseudoFile(std::string_view data) : data_(data) {}

  int64_t Seek(uint64_t position) override {
    if (position > data_.size()) return kFailed;
    position_ = position;
    return static_cast<int64_t>(position);
  }

  uint64_t Size() override { return data_.size(); }

  // Does not move the position: the library seeks before every read.
  int64_t Read(void* buffer, uint64_t count) override {
    if (count > data_.size() - position_) return kFailed;
    return static_cast<int64_t>(data_.copy(static_cast<char*>(buffer), count, position_));
  }

 private:
  std::string_view data_;
  size_t position_ = 0;
};

}  // namespace qel
