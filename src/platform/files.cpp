#include "platform/files.h"

#include <sys/stat.h>

#include "platform/mapped_file.h"

namespace qel {

bool readFile(const std::string& path, std::string& content) {
  content.clear();
  content.append(MappedFile(path).bytes());
  return !content.empty();
}

bool fileExists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

}  // namespace qel
