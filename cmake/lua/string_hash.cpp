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

}  // namespace

unsigned hashString(const char* bytes, size_t length) {
  static const Words key = drawKey();
  const uint64_t salt = key.first ^ length;
  uint64_t hash = key.second;
  Words block;
  for (; length > sizeof block; bytes += sizeof block, length -= sizeof block) {
    std::memcpy(&block, bytes, sizeof block);
    hash = mix(block.first ^ key.first, block.second ^ hash);
  }
  block = {};
  if (length > 0) std::memcpy(&block, bytes, length);
  hash = mix(block.first ^ key.first, block.second ^ hash);
  return static_cast<unsigned>(mix(hash, salt));
}

}  // namespace qel::lua
