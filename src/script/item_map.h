#pragma once

#include <map>

#include "engine/properties.h"

namespace qel {

// The items that a script has found in a page, by the script's item number minus 1.
using ItemMap = std::map<int, PropertyList>;

}  // namespace qel
