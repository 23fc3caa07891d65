#pragma once

#include <unicode/ucnv.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/c_pointer.h"
#include "engine/logger.h"
#include "engine/stray_bytes.h"

namespace qel {

// The character set of everything that analysers and scripts read.
inline constexpr char kUtf8[] = "utf-8";

// What becomes of bytes that are no character of the source's character set.
enum class StrayBytes {
  kReplace,  // ICU's substitution character
  kEscape,   // on the way into UTF-8: an escape for each byte
  kRestore,  // on the way back: those escapes become their bytes again
};

// Converts between two named character sets. An empty name is ICU's default character set.
class ICUCharsetConverter {
 public:
  // Logs each name that ICU does not know; both conversions then fail.
  ICUCharsetConverter(Logger log, const std::string& fromName, const std::string& toName,
                      StrayBytes strayBytes = StrayBytes::kReplace);
  ICUCharsetConverter(const ICUCharsetConverter&) = delete;
  ICUCharsetConverter& operator=(const ICUCharsetConverter&) = delete;

  // Converts the next piece of a stream. A split character and the shift state carry over to the
  // next piece, until the `last`. The answer may be empty, and lives until the next call or as
  // long as `piece`, whichever is shorter.
  std::optional<std::string_view> convert(std::string_view piece, bool last);

  // Converts a complete text. Fails when nothing comes out.
  std::optional<std::string> convertOnce(std::string_view text);

 private:
  using Converter = CPointer<UConverter, ucnv_close>;
  static constexpr size_t kUnitsCapacity = 1024;

  static Converter open(Logger log, const std::string& name);
  bool run(std::string_view input, bool flush);

  HalfEscape halfEscape_;
  Converter from_;
  Converter to_;
  bool passesThrough_ = false;
  bool midStream_ = false;
  std::string converted_;

  // UTF-16 on its way from one converter to the other.
  std::array<UChar, kUnitsCapacity> units_;
  UChar* unitsRead_ = units_.data();
  UChar* unitsWritten_ = units_.data();
};

// True when text converts from the named character set to UTF-8.
bool isCharsetUsable(const std::string& name);

// True when every byte of `text` belongs to a character of the named set. The last character may
// be unfinished.
bool isReadableAs(const std::string& name, std::string_view text);

// "utf-16" and "utf-32" leave the byte order open, and ICU would read one and write another. This
// names the order of the text's mark, or else the order that the text is read in: little-endian
// for UTF-16 as receivers read it, big-endian for UTF-32 as ICU reads it. Any other name stays.
// Nothing while the start of an unfinished text is too short to tell.
std::optional<std::string> withByteOrder(const std::string& name, std::string_view start,
                                         bool isWhole);

}  // namespace qel
