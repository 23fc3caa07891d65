#pragma once

#include <string>
#include <string_view>

namespace qel::test {

// A fresh directory that goes, with all it holds, when this object does.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

  // Writes a file, making its folders, and answers its full path.
  std::string write(const std::string& name, std::string_view content) const;

 private:
  std::string path_;
};

}  // namespace qel::test
