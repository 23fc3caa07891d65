// Reading from the front of a piece of a stream, which may end anywhere.
#pragma once

#include <cstdint>
#include <string_view>

namespace qel {

// Removes the first `count` bytes from `data`, or all if it has fewer, and returns them.
constexpr std::string_view takeFront(std::string_view& data, size_t count) {
  const std::string_view front = data.substr(0, count);
  data.remove_prefix(front.size());
  return front;
}

// Removes the bytes up to and including `last`. Without one it removes all, and answers false.
constexpr bool skipPast(char last, std::string_view& data) {
  const size_t at = data.find(last);
  const bool found = at != std::string_view::npos;
  data.remove_prefix(found ? at + 1 : data.size());
  return found;
}

// `data` holds at least two bytes.
constexpr uint16_t littleEndian16(std::string_view data) {
  return static_cast<uint16_t>(static_cast<uint8_t>(data[0]) | static_cast<uint8_t>(data[1]) << 8);
}

}  // namespace qel
