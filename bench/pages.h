#pragma once

#include <string>
#include <vector>

namespace qel::bench {

// Real HTML pages in English, Japanese and Russian, all UTF-8, from Debian's documentation.
const std::vector<std::string>& realPages();

}  // namespace qel::bench
