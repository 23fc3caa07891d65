#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Joins the chunk records of one base's content (docs/format-script-base.md) and appends each
// finished script to `sources`. `pending` carries an unfinished script from one base to the next.
//
// False, with `sources` as it was, when the content holds no record or is damaged. Damage also
// drops the pending script: what follows can no longer be known to continue it.
bool readScriptBase(std::string_view content, std::string& pending,
                    std::vector<std::string>& sources);

}  // namespace qel
