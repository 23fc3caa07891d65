// Builds HTTP bodies, and reads them back, without any of the library's code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel::test {

std::string gzip(std::string_view data);
std::string zlibDeflate(std::string_view data);
std::string rawDeflate(std::string_view data);

// The body in chunks of `chunkSize` bytes, with the last chunk and the final blank line.
std::string chunked(std::string_view body, size_t chunkSize);

// The reverse, and strict: nothing unless `framed` is exactly one chunked body, without extensions
// or trailers.
std::optional<std::string> unchunked(std::string_view framed);

}  // namespace qel::test
