// Real pages hold bytes that are no character of the set they claim. These two bring such bytes
// into UTF-8 and back unharmed, by telling a pair of converters what to do with them.
#pragma once

#include <unicode/ucnv.h>

#include <cstdint>
#include <optional>

namespace qel {

// The first byte of an escape whose second is yet to come.
using HalfEscape = std::optional<uint8_t>;

void escapeStrayBytes(UConverter* page, UConverter* utf8);

// `half` must outlive the converters.
void restoreStrayBytes(UConverter* utf8, UConverter* page, HalfEscape& half);

}  // namespace qel
