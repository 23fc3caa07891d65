#pragma once

#include <atomic>

namespace qel {

// The most detailed level that defaultLog writes. One for the process: the last write wins.
extern std::atomic<int> currentLogLevel;

// The log callback of a host that gives none. Writes to standard output.
int defaultLog(int level, const char* format, ...);

}  // namespace qel
