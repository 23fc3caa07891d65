#include "string_hash.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace qel::lua {
namespace {

struct Words {
  uint64_t first;
  uint64_t second;
};

Words drawKey() {
  // Where the system has no entropy to give, the stack's random address must do.
  Words key = {0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F};
  if (::getentropy(&key, sizeof key) != 0) key.first *= reinterpret_cast<uintptr_t>(&key) | 1;
  return key;
}

// Both halves of the product, so that every bit of each factor counts in every bit of the result.
uint64_t mix(uint64_t a, uint64_t b) {
  __extension__ const auto product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// Covers one to two words' worth of bytes with two reads, which may overlap.
template <class Word>
Words bothEnds(const char* bytes, size_t length) {
  Word front, back;
  std::memcpy(&front, bytes, sizeof front);
  std::memcpy(&back, bytes + length - sizeof back, sizeof back);
  return {front, back};
}

}  // namespace

unsigned hashString(const char* bytes, size_t length) {
  static const Words key = drawKey();
  const uint64_t salt = key.first ^ length;
  uint64_t hash = key.second;
  const auto add = [&](Words block) { hash = mix(block.first ^ key.first, block.second ^ hash); };
  for (; length > sizeof(Words); bytes += sizeof(Words), length -= sizeof(Words)) {
    add(bothEnds<uint64_t>(bytes, sizeof(Words)));
  }
  if (length >= sizeof(uint64_t)) {
    add(bothEnds<uint64_t>(bytes, length));
  } else if (length >= sizeof(uint32_t)) {
    add(bothEnds<uint32_t>(bytes, length));
  } else if (length >= sizeof(uint16_t)) {
    add(bothEnds<uint16_t>(bytes, length));
  } else if (length > 0) {
    add(bothEnds<uint8_t>(bytes, length));
  }
  return static_cast<unsigned>(mix(hash, salt));
}

}  // namespace qel::lua
