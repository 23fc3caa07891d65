#pragma once

#include <span>
#include <string_view>

namespace qel {

struct AcceptedSubtypes {
  std::string_view type;
  std::span<const std::string_view> subtypes;
};

// The media types that a scripted strategy analyses. Several rows may share a type.
using AcceptedContentTypes = std::span<const AcceptedSubtypes>;

extern const AcceptedContentTypes kSnContentTypes;
extern const AcceptedContentTypes kSeaContentTypes;
extern const AcceptedContentTypes kWmContentTypes;
extern const AcceptedContentTypes kCatContentTypes;

// Compares whole texts, with case.
bool isRejectedContentType(AcceptedContentTypes accepted, std::string_view contentType);

}  // namespace qel
