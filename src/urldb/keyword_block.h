// Keywords as a file writes them, and as a load gathers them.
#pragma once

#include "urldb/category_loader.h"
#include "urldb/pattern_store.h"

namespace um::db::keyword {

// The boundaries that a match needs. A '*' at an end of the keyword waives the one on that side.
using Kind = uint32_t;
inline constexpr Kind kStartsAtBoundary = 1;
inline constexpr Kind kEndsAtBoundary = 2;
inline constexpr Kind kKindCount = 4;

// The value of a keyword's record holds its set and its kind.
constexpr uint32_t patternValue(SetIndex set, Kind kind) { return set * kKindCount + kind; }
constexpr Kind kindOf(const PatternRecord& record) { return record.value % kKindCount; }
constexpr SetIndex setOf(const PatternRecord& record) { return record.value / kKindCount; }

// Adds a record for each keyword of the section: its UTF-8 text without the stars.
void LoadKeywordBlock(const Section& section, ReadableFileI& file, CategoryReferences references,
                      PatternStore& keywords, BlockPool& pool);

}  // namespace um::db::keyword
