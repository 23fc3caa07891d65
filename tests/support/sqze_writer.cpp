// A greedy packer: at each position it tries the latest places where the next two and the next four
// bytes were seen, and writes the longer match in the smallest token that holds it.
#include "support/sqze_writer.h"

#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/little_endian.h"

namespace qel::test {
namespace {

constexpr uint32_t kVersion = 1;
constexpr char kScramble = 0x5A;
constexpr int kControlBits = 16;
// The windows and lengths follow from the room in a token. A short one has a byte for the distance
// and two bits for a length of 2 to 5; a long one has 13 bits for the distance and three bits for
// a length of 3 to 9, or a further byte for up to 256.
constexpr size_t kShortWindow = 256;
constexpr size_t kLongWindow = 8192;
constexpr size_t kLongestShortMatch = 5;
constexpr size_t kLongestPlainLongMatch = 9;
constexpr size_t kLongestMatch = 256;

struct Match {
  size_t distance = 0;
  size_t length = 0;

  bool isShort() const {
    return length >= 2 && length <= kLongestShortMatch && distance <= kShortWindow;
  }
  // Two bytes that lie further back than the short window fit no token: in a long one their length
  // field would be 0, which announces a length byte instead.
  bool fitsAToken() const { return length >= 3 || isShort(); }
};

class TokenWriter {
 public:
  TokenWriter() { openControlWord(); }

  void literal(char byte) {
    bit(1);
    packed_ += byte;
  }

  // A length of 9 goes into the long token as 7. A length of 12 does not fit three bits, so the
  // field is 0 and a byte of 11 follows.
  void match(Match match) {
    if (match.isShort()) return shortMatch(match);
    if (match.length <= kLongestPlainLongMatch) return longToken(match.distance, match.length - 2);
    longToken(match.distance, 0);
    byte(match.length - 1);
  }

  // The end mark is a long token with length field 0 and length byte 0. No match writes that,
  // since those with a length byte have at least 10 bytes and so write 9 or more. The buffer is
  // moved out, so this must be the last call.
  std::string finish() {
    longToken(kLongWindow, 0);
    byte(0);
    return std::move(packed_);
  }

 private:
  void shortMatch(Match match) {
    bit(0);
    bit(0);
    bit((match.length - 2) >> 1);
    bit((match.length - 2) & 1);
    // Distance 256 is written as 0 and distance 1 as 255.
    byte(kShortWindow - match.distance);
  }

  void longToken(size_t distance, size_t lengthField) {
    bit(0);
    bit(1);
    const size_t offset = kLongWindow - distance;
    byte(offset);
    // The upper five bits of the offset share this byte with the length field. Distance 1 gives
    // offset 8191, hence the bytes 0xFF and 0xF8 plus the field; distance 8192 gives offset 0.
    byte((offset >> 8) << 3 | lengthField);
  }

  // Control bits fill from the lowest up, in a word reserved earlier in the output. The next word
  // is reserved as soon as one is full, so when a token's last bit is the sixteenth, the new word
  // stands before that token's own bytes. Reserving it later would change the format.
  void bit(size_t value) {
    packed_[controlAt_ + bitsUsed_ / 8] |= static_cast<char>(value << bitsUsed_ % 8);
    if (++bitsUsed_ == kControlBits) openControlWord();
  }

  void openControlWord() {
    controlAt_ = packed_.size();
    packed_.append(kControlBits / 8, '\0');
    bitsUsed_ = 0;
  }

  void byte(size_t value) { packed_ += static_cast<char>(value); }

  std::string packed_;
  size_t controlAt_ = 0;
  int bitsUsed_ = 0;
};

// Remembers where each run of `runLength` bytes was last seen.
class MatchFinder {
 public:
  MatchFinder(std::string_view data, size_t runLength) : data_(data), runLength_(runLength) {}

  // Positions must come in ascending order, since the distance is an unsigned difference. Those
  // that a match skips are never visited and so are not remembered.
  Match visit(size_t position) {
    const std::string_view run = data_.substr(position, runLength_);
    // Different runs may share a slot, and an unused slot reads as position 0. Neither does harm,
    // because the bytes themselves are compared below and the match gets only the length that
    // really agrees.
    const size_t earlier =
        std::exchange(latest_[std::hash<std::string_view>()(run) % kLongWindow], position);
    if (earlier == position || position - earlier > kLongWindow) return {};

    const std::string_view ahead = data_.substr(position, kLongestMatch);
    // The earlier copy may run on into the bytes being matched. In "aaaa" at position 1 the match
    // has distance 1 and length 3, so it must be copied byte by byte when unpacked.
    const auto differs = std::mismatch(ahead.begin(), ahead.end(), data_.begin() + earlier).first;
    return {position - earlier, static_cast<size_t>(differs - ahead.begin())};
  }

 private:
  std::string_view data_;
  size_t runLength_;
  std::vector<size_t> latest_ = std::vector<size_t>(kLongWindow);
};

std::string pack(std::string_view data) {
  TokenWriter tokens;
  MatchFinder pairs(data, 2);
  MatchFinder quads(data, 4);
  for (size_t position = 0; position < data.size();) {
    const Match near = pairs.visit(position);
    const Match far = quads.visit(position);
    // A tie goes to the pair: its place is at least as recent as that of the four bytes, so it is
    // likelier to fit a short token.
    const Match best = far.length > near.length ? far : near;
    if (best.fitsAToken()) {
      tokens.match(best);
      position += best.length;
    } else {
      tokens.literal(data[position++]);
    }
  }
  return tokens.finish();
}

}  // namespace

std::string squeeze(std::string_view content) {
  // Content that looks like an inner header needs a real one before it.
  std::string data = content.starts_with("FILE") ? "FILE" + le32(0) + le32(0) : "";
  data.append(content);
  // Scrambling comes before packing, so the matches are found in, and the checksum covers,
  // scrambled data. The unpacked size below includes the inner header if one was added.
  for (char& byte : data) byte ^= kScramble;
  return sqzeContainer(pack(data), data.size());
}

std::string sqzeContainer(std::string_view packed, uint32_t unpackedSize) {
  const uint32_t crc = crc32_z(0, reinterpret_cast<const Bytef*>(packed.data()), packed.size());
  std::string container =
      "SQZE" + le32(kVersion) + le32(0) + le32(unpackedSize) + le32(packed.size()) + le32(crc);
  container.append(packed);
  return container;
}

}  // namespace qel::test
