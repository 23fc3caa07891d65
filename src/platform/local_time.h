#pragma once

#include <ctime>

namespace qel {

// The time now, in the local time zone. Safe on any thread.
std::tm localTime();

}  // namespace qel
