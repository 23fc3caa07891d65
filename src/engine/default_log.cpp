/*
 * Formats log lines for standard output and holds the level that limits them for the whole
 * process. defaultLog finds the label, drops lines that are too detailed, and writes time, label
 * and message while it holds the lock on stdout.
 */
#include "engine/default_log.h"

#include <qelengine/qelengine.h>

#include <cstdarg>
#include <cstdio>

#include "platform/local_time.h"

namespace qel {
namespace {

// Null for a number that is no level.
const char* labelOf(int level) {
  switch (level) {
    case QEL_LOG_CRITICAL: return "[CRITICAL]: ";
    case QEL_LOG_ERROR: return "[ERROR]: ";
    case QEL_LOG_WARNING: return "  [WARNING]: ";
    case QEL_LOG_NOTICE: return "[NOTICE]: ";
    case QEL_LOG_INFO: return "[INFO]: ";
    case QEL_LOG_DEBUG: return "\t[DEBUG]: ";
    case QEL_LOG_TRACE: return "";
    default: return nullptr;
  }
}

void writeTime() {
  const std::tm now = localTime();
  char text[80] = "";
  std::strftime(text, sizeof text, "%d.%b.%Y %H:%M:%S", &now);
  std::printf("[%s] ", text);
}

}  // namespace

std::atomic<int> currentLogLevel = QEL_LOG_TRACE;

int defaultLog(int level, const char* format, ...) {
  // Read once, so that a change from another thread cannot make the two tests below disagree.
  const int limit = currentLogLevel.load(std::memory_order_relaxed);
  const char* label = labelOf(level);
  // A number without a label is not held back by the limit; only QEL_LOG_OFF silences it.
  if (limit == QEL_LOG_OFF || level == QEL_LOG_OFF || (label && level > limit)) return 0;

  ::flockfile(stdout);  // keeps the lines of two engines apart
  // False only for an unknown level above the limit, which is therefore printed without a time.
  if (level <= limit) writeTime();
  std::fputs(label ? label : "[UNKNOWN]: ", stdout);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
  ::funlockfile(stdout);
  return 0;
}

}  // namespace qel
