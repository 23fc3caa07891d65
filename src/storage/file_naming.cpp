#include "storage/file_naming.h"

#include <algorithm>
#include <cstdio>

namespace qel {
namespace {

// Enough for a width or precision beyond the longest file name, too few to exhaust memory.
constexpr size_t kMaxSizeDigits = 3;
constexpr size_t kMaxLengthModifiers = 2;

// Reads a format from left to right and copies what it has accepted.
class FormatChecker {
 public:
  explicit FormatChecker(std::string_view format) : rest_(format) {}

  bool text() { return conversionStart() && accept("s"); }

  bool integer() {
    if (!conversionStart()) return false;
    accept("-+ #0", rest_.size());
    accept(kDigits, kMaxSizeDigits);
    if (accept(".")) accept(kDigits, kMaxSizeDigits);
    rest_.remove_prefix(span("hl", kMaxLengthModifiers));  // the number is always an int
    return accept("diouxX");
  }

  bool end() { return !conversionStart(); }

  const std::string& accepted() const { return accepted_; }

 private:
  static constexpr std::string_view kDigits = "0123456789";

  // Passes plain text and "%%", up to and including the '%' of the next conversion.
  bool conversionStart() {
    do {
      copy(std::min(rest_.find('%'), rest_.size()));
      if (!accept("%")) return false;
    } while (accept("%"));
    return true;
  }

  bool accept(std::string_view characters, size_t atMost = 1) {
    const size_t count = span(characters, atMost);
    copy(count);
    return count > 0;
  }

  size_t span(std::string_view characters, size_t atMost) const {
    return std::min({rest_.find_first_not_of(characters), rest_.size(), atMost});
  }

  void copy(size_t count) {
    accepted_.append(rest_.substr(0, count));
    rest_.remove_prefix(count);
  }

  std::string_view rest_;
  std::string accepted_;
};

}  // namespace

std::optional<FileNameFormat> FileNameFormat::parse(std::string_view format) {
  FormatChecker checker(format.substr(0, format.find('\0')));
  if (!(checker.text() && checker.integer() && checker.text() && checker.end())) return {};
  return FileNameFormat(checker.accepted());
}

std::string FileNameFormat::apply(const std::string& prefix, int number,
                                  const std::string& postfix) const {
  const auto print = [&](char* out, size_t size) {
    return std::snprintf(out, size, format_.c_str(), prefix.c_str(), number, postfix.c_str());
  };
  std::string name(std::max(print(nullptr, 0), 0), '\0');
  print(name.data(), name.size() + 1);
  return name;
}

}  // namespace qel
