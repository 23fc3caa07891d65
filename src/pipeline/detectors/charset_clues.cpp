#include "pipeline/detectors/charset_clues.h"

#include <algorithm>
#include <cstdint>

#include "engine/icu_status.h"

namespace qel {
namespace {

using namespace std::string_view_literals;

struct ByteOrderMark {
  std::string_view bytes;
  std::string_view charset;
};

// The mark of UTF-16LE begins that of UTF-32LE, so the order matters.
constexpr ByteOrderMark BomTable[] = {
    {"\xFF\xFE\x00\x00"sv, "utf-32le"}, {"\x00\x00\xFE\xFF"sv, "utf-32be"},
    {"\xFF\xFE", "utf-16le"},           {"\xFE\xFF", "utf-16be"},
    {"\xEF\xBB\xBF", "utf-8"},          {"\x2B\x2F\x76\x38", "utf-7"},
    {"\x2B\x2F\x76\x39", "utf-7"},      {"\x2B\x2F\x76\x2B", "utf-7"},
    {"\x2B\x2F\x76\x2F", "utf-7"},      {"\xF7\x64\x4C", "utf-1"},
    {"\xDD\x73\x66\x73", "utf-ebcdic"}, {"\x0E\xFE\xFF", "scsu"},
};

}  // namespace

std::optional<std::string_view> charsetOfByteOrderMark(std::string_view content) {
  for (const ByteOrderMark& mark : BomTable) {
    if (content.starts_with(mark.bytes)) return mark.charset;
  }
  return std::nullopt;
}

bool isPartOfByteOrderMark(std::string_view content) {
  return std::ranges::any_of(BomTable, [&](const ByteOrderMark& mark) {
    return content.size() < mark.bytes.size() && mark.bytes.starts_with(content);
  });
}

CharsetGuesser::CharsetGuesser() {
  UErrorCode status = U_ZERO_ERROR;
  detector_.reset(ucsdet_open(&status));
  if (!detector_) throw std::bad_alloc();
  ucsdet_enableInputFilter(detector_.get(), true);
}

std::optional<CharsetGuess> CharsetGuesser::guess(std::string_view content) {
  content = content.substr(0, INT32_MAX);
  UErrorCode status = U_ZERO_ERROR;
  ucsdet_setText(detector_.get(), content.data(), static_cast<int32_t>(content.size()), &status);
  const UCharsetMatch* match = ucsdet_detect(detector_.get(), &status);
  if (!icuSucceeded(status) || !match) return std::nullopt;

  const char* name = ucsdet_getName(match, &status);
  const int confidence = ucsdet_getConfidence(match, &status);
  if (!icuSucceeded(status)) return std::nullopt;
  return CharsetGuess{name, confidence};
}

}  // namespace qel
