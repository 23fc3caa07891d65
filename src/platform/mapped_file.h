#pragma once

#include <string>
#include <string_view>

namespace qel {

// A read-only mapping of one whole file.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Empty when the path names no readable, regular file with something in it.
  std::string_view bytes() const { return {static_cast<const char*>(view_), size_}; }

 private:
  void* view_ = nullptr;
  size_t size_ = 0;
};

}  // namespace qel
