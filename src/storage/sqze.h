#pragma once

#include <string>
#include <string_view>

namespace qel {

// Replaces `out` by the content of the SQZE container `in` (docs/format-sqze.md). False, with
// `out` empty, when the container is damaged or holds nothing.
bool unsqueeze(std::string_view in, std::string& out);

}  // namespace qel
