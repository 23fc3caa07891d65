#pragma once

#include <string>
#include <string_view>

namespace qel::test {

// Convert between UTF-8 and a named character set with the C library, so that the tests do not
// check ICU against itself. They throw when the text does not convert.
std::string encode(std::string_view utf8, const char* charset);
std::string decode(std::string_view bytes, const char* charset);

}  // namespace qel::test
