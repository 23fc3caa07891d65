// An escape must be something that no page can hold, and that every converter on its way stops at
// and asks about. Between two converters it is a lone low surrogate, with the byte in its low bits.
// In the UTF-8 text it is two bytes that are ill-formed each by itself: 0xF8 with the byte's top
// two bits, and a continuation byte with the other six.

#include "engine/stray_bytes.h"

#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace qel {
namespace {

constexpr UChar kSurrogateBase = 0xDC00;
constexpr uint8_t kLeadBase = 0xF8;
constexpr uint8_t kTrailBase = 0x80;
constexpr int kTrailBits = 6;
constexpr uint8_t kTrailMask = (1 << kTrailBits) - 1;

bool isConversionError(UConverterCallbackReason reason) { return reason <= UCNV_IRREGULAR; }

void fromPage(const void*, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
              UConverterCallbackReason reason, UErrorCode* status) {
  if (!isConversionError(reason)) return;
  // ICU parks what overflows, but only from a single write and only this much.
  constexpr int32_t kMostUnits = 32;
  UChar units[kMostUnits];
  int32_t count = 0;
  for (const uint8_t byte : std::string_view(bytes, std::min(length, kMostUnits))) {
    units[count++] = kSurrogateBase | byte;
  }
  *status = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, units, count, 0, status);
}

void fromText(const void* context, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
              UConverterCallbackReason reason, UErrorCode* status) {
  if (!isConversionError(reason)) return;
  HalfEscape& half = *static_cast<HalfEscape*>(const_cast<void*>(context));
  const HalfEscape lead = std::exchange(half, std::nullopt);
  const auto byte = static_cast<uint8_t>(bytes[0]);
  *status = U_ZERO_ERROR;
  if (byte >= kLeadBase && byte <= (kLeadBase | UINT8_MAX >> kTrailBits)) {
    half = byte;
  } else if (lead && length == 1 && (byte & ~kTrailMask) == kTrailBase) {
    const UChar unit = kSurrogateBase | (*lead - kLeadBase) << kTrailBits | (byte & kTrailMask);
    ucnv_cbToUWriteUChars(args, &unit, 1, 0, status);
  } else {
    ucnv_cbToUWriteSub(args, 0, status);
  }
}

enum class Into { kText, kPage };

template <Into kTarget>
void writeEscaped(const void*, UConverterFromUnicodeArgs* args, const UChar* units, int32_t length,
                  UChar32 character, UConverterCallbackReason reason, UErrorCode* status) {
  if (!isConversionError(reason) || (character & ~UINT8_MAX) != kSurrogateBase) {
    return UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, character, reason, status);
  }
  const auto byte = static_cast<uint8_t>(character);
  const char plain = static_cast<char>(byte);
  const char escape[] = {static_cast<char>(kLeadBase | byte >> kTrailBits),
                         static_cast<char>(kTrailBase | (byte & kTrailMask))};
  *status = U_ZERO_ERROR;
  if (kTarget == Into::kPage) {
    ucnv_cbFromUWriteBytes(args, &plain, 1, 0, status);
  } else {
    ucnv_cbFromUWriteBytes(args, escape, sizeof escape, 0, status);
  }
}

}  // namespace

void escapeStrayBytes(UConverter* page, UConverter* utf8) {
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(page, fromPage, nullptr, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(utf8, writeEscaped<Into::kText>, nullptr, nullptr, nullptr, &status);
}

void restoreStrayBytes(UConverter* utf8, UConverter* page, HalfEscape& half) {
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(utf8, fromText, &half, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(page, writeEscaped<Into::kPage>, nullptr, nullptr, nullptr, &status);
  // Some converters read characters that they write only as their nearest kin.
  ucnv_setFallback(page, true);
}

}  // namespace qel
