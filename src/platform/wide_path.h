#pragma once

#include <string>
#include <string_view>

namespace qel {

// The path in UTF-8; empty when it holds something that is no Unicode character.
std::string narrowPath(std::wstring_view path);

}  // namespace qel
