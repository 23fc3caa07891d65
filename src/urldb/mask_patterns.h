// From a URL mask as written to the patterns that say what it means.
//
// A mask implies more than it spells: "*.a.b" covers a.b itself, "a.b" every path of that host, and
// "a.b/c" all that lies below /c. The trie knows none of this. Each mask becomes up to four plain
// wildcard patterns, which a canonical URL, or for a host mask its host, must match as a whole.
#pragma once

#include <string_view>
#include <vector>

#include "urldb/pattern_store.h"

namespace um::db::mask {

// Replaces `symbols`. Any run of wildcards becomes its ANY_ONEs and then at most one ANY_RUN.
void TokenizeMask(std::string_view mask, std::vector<Symbol>& symbols);

// A host mask is decided on the host alone.
bool isHostMask(std::span<const Symbol> symbols);

// Uses `symbols` as its work space.
void addMaskPatterns(std::vector<Symbol>& symbols, uint32_t maskIndex, PatternStore& patterns);

}  // namespace um::db::mask
