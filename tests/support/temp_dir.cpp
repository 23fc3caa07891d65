/*
 * Ties a directory made by mkdtemp to the life of an object. Creating it and writing files throw
 * on failure, while removing it ignores errors, since an exception from a destructor would end the
 * program.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace qel::test {

namespace fs = std::filesystem;

// mkdtemp replaces the six X in place, so path_ holds the real name from here on.
TempDir::TempDir() : path_(fs::temp_directory_path() / "qelengine-XXXXXX") {
  if (!::mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, std::string_view content) const {
  const fs::path file = fs::path(path_) / name;
  fs::create_directories(file.parent_path());
  // The stream is a temporary that closes at the end of this condition, so the file can be read
  // once its path is answered.
  if (!(std::ofstream(file, std::ios::binary) << content)) {
    throw std::runtime_error("cannot write " + file.string());
  }
  return file;
}

}  // namespace qel::test
