#include "engine/text.h"

#include <unicode/ucasemap.h>

#include <algorithm>
#include <cstdint>

#include "engine/ascii.h"
#include "engine/c_pointer.h"
#include "engine/icu_status.h"

namespace qel {
namespace {

constexpr size_t kFoldGrowth = 2;

bool isAscii(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return c < 0x80; });
}

bool separatesWords(char c) {
  return c == ' ' || c == '\v' || c == ',' || c == '.' || c == ':' || c == ';';
}

QEL_Event eventBySuffix(std::string_view pageType, QEL_Event list, QEL_Event view, QEL_Event post) {
  if (pageType.ends_with("-list")) return list;
  if (pageType.ends_with("-view")) return view;
  if (pageType.ends_with("-post")) return post;
  return QEL_EVENT_OTHER_ITEM;
}

}  // namespace

std::string utf8FoldCase(std::string_view text) {
  if (isAscii(text)) return asciiLowered(text);
  if (text.size() > INT32_MAX / kFoldGrowth) return {};

  UErrorCode status = U_ZERO_ERROR;
  const CPointer<UCaseMap, ucasemap_close> map(ucasemap_open(nullptr, 0, &status));
  if (!icuSucceeded(status)) return {};
  std::string folded(text.size() * kFoldGrowth, '\0');
  const int32_t length =
      ucasemap_utf8FoldCase(map.get(), folded.data(), static_cast<int32_t>(folded.size()),
                            text.data(), static_cast<int32_t>(text.size()), &status);
  folded.resize(icuSucceeded(status) ? length : 0);
  return folded;
}

size_t countWords(std::string_view text) {
  size_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool isWordByte = !separatesWords(c);
    words += isWordByte && !inWord;
    inWord = isWordByte;
  }
  return words;
}

QEL_Event snPageType(std::string_view pageType) {
  return eventBySuffix(pageType, QEL_EVENT_SN_LIST, QEL_EVENT_SN_VIEW, QEL_EVENT_SN_POST);
}

QEL_Event wmPageType(std::string_view pageType) {
  return eventBySuffix(pageType, QEL_EVENT_WM_LIST, QEL_EVENT_WM_VIEW, QEL_EVENT_WM_POST);
}

}  // namespace qel
