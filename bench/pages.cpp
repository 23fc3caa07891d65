/*
 * Reads the .html files of two documentation folders into memory on first use, and hands out the
 * same vector from then on.
 */
#include "pages.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace qel::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPageFolders[] = {"/usr/share/debian-reference",
                                        "/usr/share/doc/debian/FAQ/ru"};

std::vector<std::string> readPages() {
  // Directory order is unspecified; the sorted set gives the pages a fixed order, and so the
  // joined page the same bytes on each run.
  std::set<fs::path> files;
  for (const char* folder : kPageFolders) {
    // Throws if the folder is missing.
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".html") files.insert(entry.path());
    }
  }
  std::vector<std::string> pages;
  for (const fs::path& file : files) {
    std::ostringstream page;
    page << std::ifstream(file, std::ios::binary).rdbuf();
    pages.push_back(std::move(page).str());
  }
  return pages;
}

}  // namespace

const std::vector<std::string>& realPages() {
  static const std::vector<std::string> pages = readPages();
  return pages;
}

}  // namespace qel::bench
