// Writes SQZE containers, as docs/format-sqze.md describes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::test {

// A container that unpacks to `content`.
std::string squeeze(std::string_view content);

// A token stream, sound or not, behind a header with the right packed size and CRC.
std::string sqzeContainer(std::string_view packed, uint32_t unpackedSize);

}  // namespace qel::test
