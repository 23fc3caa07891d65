// An SQZE container is a header and an LZ77 stream.
//
// The stream's tokens are literals and matches, told apart by control bits. Those come sixteen at a
// time, in words that lie between the tokens' bytes: the next word is read the moment the last bit
// of one is taken, which may be in the middle of a token. What the tokens decode to is scrambled,
// and may begin with an inner header that names the original file.
//
// The CRC only catches accidents, so the decoder trusts no length and no distance.
#include "storage/sqze.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "storage/little_endian.h"

namespace qel {
namespace {

constexpr std::string_view kMagic = "SQZE";
constexpr uint32_t kVersion = 1;
constexpr size_t kVersionOffset = 4;
constexpr size_t kUnpackedSizeOffset = 12;
constexpr size_t kPackedSizeOffset = 16;
constexpr size_t kCrcOffset = 20;
constexpr size_t kHeaderSize = 24;

constexpr char kScramble = 0x5A;

constexpr std::string_view kInnerMagic = "FILE";
constexpr size_t kNameLengthOffset = 8;
constexpr size_t kInnerHeaderSize = 12;

constexpr int kControlBits = 16;
constexpr size_t kShortWindow = 256;
constexpr size_t kLongWindow = 8192;
constexpr size_t kLengthBias = 2;
constexpr int kLongLengthBits = 3;
constexpr unsigned kEndMarker = 0;
constexpr unsigned kEmptyMarker = 1;

// No token gives more for its size than the longest match: two control bits and three bytes.
constexpr uint64_t kLongestMatch = 256;
constexpr uint64_t kLongestMatchBits = 2 + 3 * 8;

uint64_t mostDecodableFrom(std::string_view packed) {
  return uint64_t{packed.size()} * 8 / kLongestMatchBits * kLongestMatch + kLongestMatch;
}

class Decoder {
 public:
  Decoder(std::string_view packed, size_t limit, std::string& out)
      : packed_(packed), limit_(limit), out_(out) {}

  bool decode() {
    out_.reserve(limit_);
    readControlWord();
    Step step = Step::kMore;
    while (step == Step::kMore && !overran_) step = unsqueezeToken();
    return step == Step::kEnd && !overran_;
  }

 private:
  enum class Step { kMore, kEnd, kDamaged };

  Step unsqueezeToken() {
    if (readBit()) return literal();
    return readBit() ? longMatch() : shortMatch();
  }

  Step literal() {
    if (out_.size() == limit_) return Step::kDamaged;
    out_.push_back(static_cast<char>(readByte()));
    return Step::kMore;
  }

  Step shortMatch() {
    const unsigned high = readBit();
    const unsigned low = readBit();
    return copy(kShortWindow - readByte(), 2 * high + low + kLengthBias);
  }

  Step longMatch() {
    const unsigned low = readByte();
    const unsigned high = readByte();
    const size_t distance = kLongWindow - ((high >> kLongLengthBits) << 8 | low);
    const unsigned lengthField = high & ((1 << kLongLengthBits) - 1);
    if (lengthField != 0) return copy(distance, lengthField + kLengthBias);

    const unsigned extension = readByte();
    if (extension == kEndMarker) return Step::kEnd;
    if (extension == kEmptyMarker) return Step::kMore;
    return copy(distance, extension + 1);
  }

  // Byte by byte, since a match may run into its own output.
  Step copy(size_t distance, size_t length) {
    if (distance > out_.size() || length > limit_ - out_.size()) return Step::kDamaged;
    for (; length > 0; --length) out_.push_back(out_[out_.size() - distance]);
    return Step::kMore;
  }

  unsigned readBit() {
    const unsigned bit = control_ & 1;
    control_ >>= 1;
    if (--bitsLeft_ == 0) readControlWord();
    return bit;
  }

  void readControlWord() {
    control_ = readByte();
    control_ |= readByte() << 8;
    bitsLeft_ = kControlBits;
  }

  // Past the end it gives zeros, so that a token needs one check and not one for each byte.
  unsigned readByte() {
    if (position_ < packed_.size()) return static_cast<uint8_t>(packed_[position_++]);
    overran_ = true;
    return 0;
  }

  const std::string_view packed_;
  const size_t limit_;
  std::string& out_;
  size_t position_ = 0;
  unsigned control_ = 0;
  int bitsLeft_ = 0;
  bool overran_ = false;
};

bool isIntact(std::string_view container) {
  if (container.size() < kHeaderSize || !container.starts_with(kMagic)) return false;
  const std::string_view packed = container.substr(kHeaderSize);
  return uint32At(container, kVersionOffset) == kVersion &&
         uint32At(container, kPackedSizeOffset) == packed.size() &&
         uint32At(container, kCrcOffset) ==
             crc32_z(0, reinterpret_cast<const Bytef*>(packed.data()), packed.size());
}

bool decodeStream(std::string_view container, std::string& out) {
  const std::string_view packed = container.substr(kHeaderSize);
  const uint64_t claimed = uint32At(container, kUnpackedSizeOffset);
  return Decoder(packed, std::min(claimed, mostDecodableFrom(packed)), out).decode();
}

void unscramble(std::string& data) {
  for (char& byte : data) byte ^= kScramble;
}

// A name that claims more than there is takes everything, and so fails as empty content does.
void dropInnerHeader(std::string& data) {
  if (data.size() < kInnerHeaderSize || !data.starts_with(kInnerMagic)) return;
  data.erase(0, kInnerHeaderSize + uint64_t{uint32At(data, kNameLengthOffset)});
}

}  // namespace

bool unsqueeze(std::string_view in, std::string& out) {
  out.clear();
  std::string data;
  if (!isIntact(in) || !decodeStream(in, data)) return false;
  unscramble(data);
  dropInnerHeader(data);
  out = std::move(data);
  return !out.empty();
}

}  // namespace qel
