/*
 * Converts text between character sets by running two ICU converters back to back, with UTF-16
 * between them. The constructor opens both and decides whether bytes may pass unchanged. Both
 * conversions share run, which keeps converter state and pending UTF-16 between calls, so the
 * pieces of a stream must come in order. The free functions open converters of their own to settle
 * a byte order or to try a name on some text.
 */
#include "engine/charset_converter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/icu_status.h"

namespace qel {
namespace {

// ICU takes less than 2 GiB at a time.
constexpr size_t kLargestStep = size_t{1} << 20;

constexpr size_t kReadingUnits = 1024;

// ICU's own names are compared, so two aliases of one character set count as the same.
bool isSameCharset(const UConverter* a, const UConverter* b) {
  UErrorCode status = U_ZERO_ERROR;
  return std::strcmp(ucnv_getName(a, &status), ucnv_getName(b, &status)) == 0;
}

}  // namespace

ICUCharsetConverter::ICUCharsetConverter(Logger log, const std::string& fromName,
                                         const std::string& toName, StrayBytes strayBytes)
    : from_(open(log, fromName)), to_(open(log, toName)) {
  // passesThrough_ stays false here, so later calls reach run, which refuses them.
  if (!from_ || !to_) return;
  // With kReplace only equal spellings skip the conversion: "UTF-8" to "utf-8" still runs, and its
  // bad bytes are replaced. The other modes go by ICU's name, so aliases pass through as well.
  passesThrough_ = strayBytes == StrayBytes::kReplace ? fromName == toName
                                                      : isSameCharset(from_.get(), to_.get());
  if (strayBytes == StrayBytes::kEscape) escapeStrayBytes(from_.get(), to_.get());
  if (strayBytes == StrayBytes::kRestore) restoreStrayBytes(from_.get(), to_.get(), halfEscape_);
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
  // The clear at the start of run makes the moved-from buffer usable again.
  return std::move(converted_);
}

bool ICUCharsetConverter::run(std::string_view input, bool flush) {
  converted_.clear();
  if (!from_ || !to_) return false;

  // Some converters announce themselves even when they are given nothing.
  if (input.empty() && !(flush && midStream_)) return true;
  // While a stream is open, an empty last piece still runs, to flush a split character or shift
  // state. After a flush nothing is pending.
  midStream_ = !flush;

  // An empty view may hold a null pointer, so a real address stands in for it.
  const char* source = input.empty() ? "" : input.data();
  const char* const end = source + input.size();
  UErrorCode status;
  do {
    const size_t step = std::min<size_t>(end - source, kLargestStep);
    const char* const stepEnd = source + step;
    const size_t written = converted_.size();
    // Room for two bytes per input byte and 1024 more: 10 bytes get 1044. If that is too little,
    // the overflow status brings another round, which goes on from where source and the output
    // stand.
    converted_.resize(written + 2 * step + kUnitsCapacity);
    char* target = converted_.data() + written;
    // ICU does nothing when it is handed a failure, so the overflow of the last round must be
    // cleared.
    status = U_ZERO_ERROR;
    // Without a reset, state carries over between steps and calls. Only the step that reaches the
    // end may flush; an earlier flush would cut a character that spans two steps.
    ucnv_convertEx(to_.get(), from_.get(), &target, converted_.data() + converted_.size(), &source,
                   stepEnd, units_.data(), &unitsRead_, &unitsWritten_,
                   units_.data() + units_.size(), /*reset=*/false, flush && stepEnd == end,
                   &status);
    // Drops the unused room, so that the next round appends right after the last byte written.
    converted_.resize(target - converted_.data());
  } while (status == U_BUFFER_OVERFLOW_ERROR || (U_SUCCESS(status) && source != end));
  return icuSucceeded(status);
}

std::optional<std::string> withByteOrder(const std::string& name, std::string_view start,
                                         bool isWhole) {
  using namespace std::string_view_literals;
  UErrorCode status = U_ZERO_ERROR;
  const CPointer<UConverter, ucnv_close> converter(ucnv_open(name.c_str(), &status));
  if (!icuSucceeded(status)) return name;
  // Names that already state an order, such as "utf-16le", have other types in ICU and are
  // returned as they are.
  const UConverterType type = ucnv_getType(converter.get());
  if (type != UCNV_UTF16 && type != UCNV_UTF32) return name;

  const bool isUtf16 = type == UCNV_UTF16;
  // The sv suffix keeps the NUL bytes. As plain C strings these UTF-32 marks would have lengths 0
  // and 2.
  const std::string_view bigEndianMark = isUtf16 ? "\xFE\xFF"sv : "\0\0\xFE\xFF"sv;
  const std::string_view littleEndianMark = isUtf16 ? "\xFF\xFE"sv : "\xFF\xFE\0\0"sv;
  // UTF-16 needs two bytes and UTF-32 four. A whole text that is shorter has no mark and gets the
  // default order.
  if (start.size() < bigEndianMark.size() && !isWhole) return std::nullopt;
  const bool isBigEndian =
      isUtf16 ? start.starts_with(bigEndianMark) : !start.starts_with(littleEndianMark);
  return std::string(isUtf16 ? "utf-16" : "utf-32") + (isBigEndian ? "be" : "le");
}

bool isReadableAs(const std::string& name, std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const CPointer<UConverter, ucnv_close> converter(name.empty() ? nullptr
                                                                : ucnv_open(name.c_str(), &status));
  if (!converter || !icuSucceeded(status)) return false;
  // ICU would otherwise substitute for bad bytes and report success. This makes the first one a
  // failure.
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

  std::array<UChar, kReadingUnits> units;
  const char* source = text.data();
  // Each round overwrites the same units; only the status matters.
  do {
    UChar* target = units.data();
    status = U_ZERO_ERROR;
    ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &source,
                   text.data() + text.size(), nullptr, /*flush=*/false, &status);
  } while (status == U_BUFFER_OVERFLOW_ERROR);
  return icuSucceeded(status);
}

bool isCharsetUsable(const std::string& name) {
  // The empty Logger keeps a failed trial out of the host's log.
  return !name.empty() && ICUCharsetConverter(Logger(), name, kUtf8).convertOnce("abcd");
}

}  // namespace qel
