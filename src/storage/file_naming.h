#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel {

// How a storage's base files are named: `format` is filled with the prefix, a number and the
// postfix, so "%s%.4d%s", "wf" and ".dat" give wf0001.dat, wf0002.dat and so on.
struct FileNaming {
  std::string format;
  std::string prefix;
  std::string postfix;
};

// A printf format that is known to take just a text, an int and a text. Formats come from the
// configuration, and any other would read arguments that are not there or never reach a new name.
class FileNameFormat {
 public:
  // Nothing unless `format` is text with "%s", one integer conversion and "%s", in that order.
  static std::optional<FileNameFormat> parse(std::string_view format);

  std::string apply(const std::string& prefix, int number, const std::string& postfix) const;

 private:
  explicit FileNameFormat(std::string format) : format_(std::move(format)) {}

  std::string format_;
};

}  // namespace qel
