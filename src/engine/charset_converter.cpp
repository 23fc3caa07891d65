// A page that is rewritten goes into UTF-8 and back, and real pages hold bytes that are no
// character of the set they claim. To bring such a page through unharmed, each stray byte travels
// as one of 256 code points at the far end of the private-use planes, which no legacy character set
// can encode; so on the way back ICU asks what to do with it, and gets the byte.

#include "engine/charset_converter.h"

#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <cstring>

#include "engine/icu_status.h"

namespace qel {
namespace {

constexpr UChar32 kFirstEscape = 0x10FE00;
constexpr UChar32 kLastEscape = kFirstEscape + 0xFF;

// ICU takes less than 2 GiB at a time.
constexpr size_t kLargestStep = size_t{1} << 20;

bool isConversionError(UConverterCallbackReason reason) { return reason <= UCNV_IRREGULAR; }

void escapeStrayBytes(const void*, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
                      UConverterCallbackReason reason, UErrorCode* status) {
  if (!isConversionError(reason)) return;
  // ICU parks what overflows, but only from a single write and only this much.
  constexpr int32_t kMostBytes = 16;
  UChar units[kMostBytes * U16_MAX_LENGTH];
  int32_t count = 0;
  for (const unsigned char byte : std::string_view(bytes, std::min(length, kMostBytes))) {
    U16_APPEND_UNSAFE(units, count, kFirstEscape + byte);
  }
  *status = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, units, count, 0, status);
}

void restoreStrayByte(const void*, UConverterFromUnicodeArgs* args, const UChar* units,
                      int32_t length, UChar32 character, UConverterCallbackReason reason,
                      UErrorCode* status) {
  if (!isConversionError(reason)) return;
  if (character < kFirstEscape || character > kLastEscape) {
    return UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, character, reason, status);
  }
  const auto byte = static_cast<char>(character - kFirstEscape);
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, &byte, 1, 0, status);
}

bool isSameCharset(const UConverter* a, const UConverter* b) {
  UErrorCode status = U_ZERO_ERROR;
  return std::strcmp(ucnv_getName(a, &status), ucnv_getName(b, &status)) == 0;
}

}  // namespace

ICUCharsetConverter::ICUCharsetConverter(Logger log, const std::string& fromName,
                                         const std::string& toName, StrayBytes strayBytes)
    : from_(open(log, fromName)), to_(open(log, toName)) {
  if (!from_ || !to_) return;
  passesThrough_ = strayBytes == StrayBytes::kReplace ? fromName == toName
                                                      : isSameCharset(from_.get(), to_.get());
  UErrorCode status = U_ZERO_ERROR;
  if (strayBytes == StrayBytes::kEscape) {
    ucnv_setToUCallBack(from_.get(), escapeStrayBytes, nullptr, nullptr, nullptr, &status);
  } else if (strayBytes == StrayBytes::kRestore) {
    ucnv_setFromUCallBack(to_.get(), restoreStrayByte, nullptr, nullptr, nullptr, &status);
  }
}

ICUCharsetConverter::Converter ICUCharsetConverter::open(Logger log, const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.empty() ? nullptr : name.c_str(), &status));
  if (icuSucceeded(status)) return converter;
  log.error("ICUCharsetConverter : unrecognized charset [%s]\n", name);
  return nullptr;
}

std::optional<std::string_view> ICUCharsetConverter::convert(std::string_view piece, bool last) {
  if (passesThrough_) return piece;
  if (!run(piece, last)) return std::nullopt;
  return converted_;
}

std::optional<std::string> ICUCharsetConverter::convertOnce(std::string_view text) {
  if (!run(text, /*flush=*/true) || converted_.empty()) return std::nullopt;
  return std::move(converted_);
}

bool ICUCharsetConverter::run(std::string_view input, bool flush) {
  converted_.clear();
  if (!from_ || !to_) return false;

  const char* source = input.empty() ? "" : input.data();
  const char* const end = source + input.size();
  UErrorCode status;
  do {
    const size_t step = std::min<size_t>(end - source, kLargestStep);
    const char* const stepEnd = source + step;
    const size_t written = converted_.size();
    converted_.resize(written + 2 * step + kUnitsCapacity);
    char* target = converted_.data() + written;
    status = U_ZERO_ERROR;
    ucnv_convertEx(to_.get(), from_.get(), &target, converted_.data() + converted_.size(), &source,
                   stepEnd, units_.data(), &unitsRead_, &unitsWritten_,
                   units_.data() + units_.size(), /*reset=*/false, flush && stepEnd == end,
                   &status);
    converted_.resize(target - converted_.data());
  } while (status == U_BUFFER_OVERFLOW_ERROR || (U_SUCCESS(status) && source != end));
  return icuSucceeded(status);
}

bool isCharsetUsable(const std::string& name) {
  return !name.empty() && ICUCharsetConverter(Logger(), name, kUtf8).convertOnce("abcd");
}

}  // namespace qel
