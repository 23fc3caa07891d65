// A node of the packed keyword trie.
//
// Nodes lie back to back, unaligned, in depth-first pre-order. Each starts with a 32-bit header:
// bit 0 marks a compact node, bits 1 and 2 are its Output, and the rest is the signed distance to
// its failure node. After the header come
//
//   compact   the child's byte, and the ref if a keyword ends here; the child follows directly
//   leaf      the ref
//   full      n - 1, the n children's bytes in ascending order, their n 32-bit distances from this
//             node, and the ref if a keyword ends here
#pragma once

#include <algorithm>
#include <bit>
#include <boost/endian/conversion.hpp>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace um::db::keyword {

enum class Output : uint32_t {
  kNone = 0,
  kHere = 1,
  kOnFailureChain = 2,
  kLeaf = 3,  // a keyword ends here, and there is no child
};

struct AcHeader {
  static constexpr int kOutputShift = 1;
  static constexpr int kFailureShift = 3;

  bool compact = false;
  Output output = Output::kNone;
  int32_t failure = 0;

  static AcHeader decode(uint32_t word) {
    return {(word & 1) != 0, static_cast<Output>(word >> kOutputShift & 3),
            static_cast<int32_t>(word) >> kFailureShift};
  }
  uint32_t encode() const {
    return uint32_t{compact} | static_cast<uint32_t>(output) << kOutputShift |
           static_cast<uint32_t>(failure) << kFailureShift;
  }
};

class AcNode {
 public:
  explicit AcNode(const uint8_t* at) : at_(at) {}
  bool operator==(const AcNode&) const = default;

  const uint8_t* address() const { return at_; }
  AcHeader header() const { return AcHeader::decode(wordAt(0)); }
  AcNode failure() const { return AcNode(at_ + header().failure); }

  bool leadsToKeyword() const { return header().output != Output::kNone; }
  bool endsKeyword() const { return header().output == Output::kHere || isLeaf(); }
  uint32_t ref() const {
    if (header().compact) return wordAt(isLeaf() ? kHeaderSize : kFixedSize);
    return wordAt(kFixedSize + fullCount() * (1 + kWordSize));
  }

  // Moves to the child for `byte`, if there is one.
  bool descend(uint8_t byte) {
    if (header().compact) {
      if (at_[kHeaderSize] != byte || isLeaf()) return false;
      *this = onlyChild();
      return true;
    }
    const size_t index = findLabel(byte);
    if (index >= fullCount()) return false;
    *this = fullChild(index);
    return true;
  }

  // Calls `visit` with each child's byte and the child.
  template <typename Visit>
  void forEachChild(Visit visit) const {
    if (!header().compact) {
      for (size_t i = 0; i < fullCount(); ++i) visit(labels()[i], fullChild(i));
    } else if (!isLeaf()) {
      visit(at_[kHeaderSize], onlyChild());
    }
  }

 private:
  static constexpr size_t kWordSize = sizeof(uint32_t);
  static constexpr size_t kHeaderSize = kWordSize;
  static constexpr size_t kFixedSize = kHeaderSize + 1;

  uint32_t wordAt(size_t offset) const { return boost::endian::load_little_u32(at_ + offset); }
  bool isLeaf() const { return header().output == Output::kLeaf; }
  AcNode onlyChild() const {
    return AcNode(at_ + kFixedSize + (header().output == Output::kHere ? kWordSize : 0));
  }

  size_t fullCount() const { return at_[kHeaderSize] + size_t{1}; }
  const uint8_t* labels() const { return at_ + kFixedSize; }
  AcNode fullChild(size_t index) const {
    return AcNode(at_ + wordAt(kFixedSize + fullCount() + index * kWordSize));
  }

  // An answer of fullCount() or more means that there is no such child.
  size_t findLabel(uint8_t byte) const {
#ifdef __SSE2__
    // Reading past the labels is safe: two distances and two children, at least, follow them.
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    for (size_t first = 0; first < fullCount(); first += sizeof wanted) {
      const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels() + first));
      const auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(group, wanted)));
      if (equal != 0) return first + static_cast<size_t>(std::countr_zero(equal));
    }
    return fullCount();
#else
    const uint8_t* found = std::lower_bound(labels(), labels() + fullCount(), byte);
    return *found == byte ? static_cast<size_t>(found - labels()) : fullCount();
#endif
  }

  const uint8_t* at_;
};

}  // namespace um::db::keyword
