#pragma once

#include <string>
#include <string_view>

namespace qel {

// Replaces named and numeric character references with their UTF-8; the text never grows.
// A reference runs from an '&' to the next ';', over any further '&'. One that names no character
// stays as it is.
std::string decodeHtmlEntities(std::string_view text);

}  // namespace qel
