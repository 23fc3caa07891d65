#pragma once

#include <string_view>
#include <vector>

namespace qel {

// A <meta http-equiv="content-type" content="...charset=..."> tag.
struct MetaMatch {
  std::string_view charset;
  size_t begin = 0;  // the span of the whole tag
  size_t end = 0;
  bool inComment = false;

  bool operator==(const MetaMatch&) const = default;
};

// First the tags that begin with http-equiv, then those that begin with content, each in order.
std::vector<MetaMatch> findMetaCharsets(std::string_view html);

}  // namespace qel
