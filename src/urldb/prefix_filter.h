// Tells where in a text no keyword can start.
//
// Walking the trie costs a hard-to-predict branch or two for every byte, mostly to learn that a
// word is no keyword. This is one bit for the hash of each keyword's first bytes, as many as the
// shortest keyword has and at most eight. A clear bit rules a position out with one multiplication.
#pragma once

#include <algorithm>
#include <boost/endian/conversion.hpp>
#include <string_view>
#include <vector>

#include "urldb/trie_writer.h"

namespace um::db::keyword {

class PrefixFilter {
 public:
  PrefixFilter() = default;

  explicit PrefixFilter(SortedPatterns keywords) : bits_(size_t{1} << kHashBits) {
    const size_t shortest = std::ranges::min(keywords, {}, &PatternRecord::size).size();
    const size_t prefixSize = std::min(shortest, kWindowSize);
    prefixMask_ = ~uint64_t{0} >> 8 * (kWindowSize - prefixSize);
    for (const PatternRecord& keyword : keywords) {
      char window[kWindowSize] = {};
      keyword.text().copy(window, prefixSize);
      bits_[hashOf(window)] = true;
    }
  }

  // The first position from `position` on that is not ruled out. The last few never are.
  size_t nextCandidate(std::string_view text, size_t position) const {
    while (position + kWindowSize <= text.size() && !bits_[hashOf(&text[position])]) ++position;
    return position;
  }

 private:
  static constexpr size_t kWindowSize = sizeof(uint64_t);
  static constexpr int kHashBits = 18;
  static constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;

  size_t hashOf(const char* window) const {
    const uint64_t bytes = boost::endian::load_little_u64(reinterpret_cast<const uint8_t*>(window));
    return (bytes & prefixMask_) * kGoldenRatio >> (64 - kHashBits);
  }

  std::vector<bool> bits_;
  uint64_t prefixMask_ = 0;
};

}  // namespace um::db::keyword
