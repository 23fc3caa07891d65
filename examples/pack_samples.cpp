// Packs the readable files of examples/ into what a host is given: base files with their
// configuration, and each page both bare and as a gzip, chunked response.

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

#include "support/http_messages.h"
#include "support/script_base_writer.h"
#include "support/sqze_writer.h"
#include "support/ufdb_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace qel::test;

// Turns a folder of readable sources into the files a host loads. A list of URLs, masks and
// keywords becomes a URL base, folders of scripts become script bases, and pages are copied and
// also wrapped as HTTP responses. pack drives the other functions, and any failure travels as an
// exception to main, which prints it and returns 1.
constexpr size_t kChunkSize = 100;

std::string read(const fs::path& file) {
  std::ostringstream text;
  // Inserting a stream buffer fails when it yields no characters, so an empty file is refused like
  // a missing one.
  if (!(text << std::ifstream(file, std::ios::binary).rdbuf())) {
    throw std::runtime_error("cannot read " + file.string());
  }
  return text.str();
}

void write(const fs::path& file, const std::string& bytes) {
  if (!(std::ofstream(file, std::ios::binary) << bytes)) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

// A directory is listed in no particular order; the set sorts the paths, so scripts are packed in
// the same order each time.
std::set<fs::path> filesIn(const fs::path& folder) { return {fs::directory_iterator(folder), {}}; }

Categories readCategories(std::istream& fields) {
  Categories categories;
  // Read as unsigned, because extracting into a uint8_t would take a single character. "3:80
  // 5:100" gives {3, 80} and {5, 100}. Values must fit in 0 to 255, as the casts keep only the low
  // byte.
  unsigned category = 0, weight = 0;
  for (char colon = 0; fields >> category >> colon >> weight;) {
    categories.push_back({static_cast<uint8_t>(category), static_cast<uint8_t>(weight)});
  }
  return categories;
}

std::string urlBase(const fs::path& list) {
  UfdbWriter writer;
  std::istringstream lines(read(list));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string kind, entry;
    // Skips comments, blank lines and lines with a single field. An entry with spaces needs
    // quotes: url "shop.example/a b" 2:90 lists shop.example/a b with category 2 and weight 90.
    if (!(fields >> kind >> std::quoted(entry)) || kind.starts_with('#')) continue;
    if (kind == "url") {
      writer.blackUrl(entry, readCategories(fields));
    } else if (kind == "mask") {
      writer.blackMask(entry, readCategories(fields));
    } else if (kind == "keyword") {
      writer.keyword(entry, readCategories(fields));
    } else if (kind == "allow") {
      writer.whiteUrl(entry);
    } else {
      throw std::runtime_error("cannot understand: " + line);
    }
  }
  return writer.bytes();
}

std::string scriptsIn(const fs::path& folder) {
  std::vector<std::string> sources;
  for (const fs::path& file : filesIn(folder)) sources.push_back(read(file));
  return scriptBase(sources);
}

// The page is compressed first and then cut into chunks, so a reader undoes the chunks before the
// gzip, as the two headers say.
std::string responseWith(const std::string& page) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
         "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
         chunked(gzip(page), kChunkSize);
}

void pack(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  write(to / "wf0001.dat", squeeze(urlBase(from / "bases/urls.txt")));
  write(to / "cat0001.dat", squeeze(scriptsIn(from / "bases/cat")));
  write(to / "sna0001.dat", squeeze(scriptsIn(from / "bases/sn")));
  write(to / "sea0001.dat", squeeze(scriptsIn(from / "bases/sea")));
  for (const fs::path& page : filesIn(from / "pages")) {
    write(to / page.filename(), read(page));
    // soup.html gives soup.html and soup.http. Pages need different names before the extension, or
    // one response would overwrite the other.
    write(to / page.filename().replace_extension(".http"), responseWith(read(page)));
  }
  write(to / "databases.lua", read(from / "bases/databases.lua"));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 3) throw std::runtime_error("usage: qel_pack_samples EXAMPLES OUTPUT");
    pack(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
