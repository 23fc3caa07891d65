/*
 * Creates and frees the engine that a host works with. createEngine chooses the log callback and
 * allocates the engine; prepare then stores the service path, checks the directory and starts ICU.
 * The caller gets the pointer only when all of that has worked. ICU's data directory and
 * currentLogLevel belong to the process, so creating one engine can affect the others.
 */
#include "engine/engine.h"

#include <unicode/putil.h>
#include <unicode/uclean.h>

#include <cstring>
#include <mutex>
#include <new>

#include "engine/c_pointer.h"
#include "engine/default_log.h"
#include "platform/files.h"

namespace qel {
namespace {

// ICU's data directory is one unguarded pointer for the whole process. Engines that are created
// at the same time take turns, and one that names the directory in force leaves it alone.
UErrorCode startIcu(const char* dataDirectory) {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  // A null directory leaves ICU with the one it has.
  if (dataDirectory && std::strcmp(dataDirectory, u_getDataDirectory()) != 0) {
    u_setDataDirectory(dataDirectory);
  }
  UErrorCode status = U_ZERO_ERROR;
  u_init(&status);
  return status;
}

QEL_ERROR prepare(qel_engine& engine, const char* serviceDir) {
  const Logger log = engine.m_log;
  try {
    if (serviceDir) engine.m_service_path = serviceDir;
  } catch (const std::bad_alloc&) {
    log.error("Failed to allocate memory for option m_service_path\n");
    return QEL_NO_MEMORY;
  }
  // Checked before ICU starts, so that a missing directory does not become the data directory of
  // the whole process.
  if (serviceDir && !fileExists(engine.m_service_path)) {
    log.error("Service directory does not exist.\n");
    return QEL_NO_SERVICE_DIR;
  }
  if (const UErrorCode status = startIcu(serviceDir); U_FAILURE(status)) {
    log.debug("icu u_init() failed with status %d\n", status);
    return QEL_NOT_APPLICABLE;
  }
  log.debug("Processing default options\n");
  // Replaces the level that an earlier engine may have set. It comes last, so a failed creation
  // leaves that level alone.
  currentLogLevel = engine.m_options.m_log_level;
  return QEL_OK;
}

}  // namespace

QEL_ERROR createEngine(const char* serviceDir, QEL_LogCallback callback, qel_engine** out) {
  const Logger log(callback ? callback : defaultLog);
  log.info("Starting engine...\n");
  log.debug("Initialising engine\n");
  if (!out) {
    log.critical("Bad engine container\n");
    return QEL_BAD_ARGUMENT;
  }
  *out = nullptr;

  // A failed allocation gives null here instead of an exception. On an early return below,
  // stopEngine frees the engine.
  CPointer<qel_engine, stopEngine> engine(new (std::nothrow) qel_engine);
  if (!engine) {
    log.critical("Failed to initialise engine\n");
    return QEL_NO_MEMORY;
  }
  // Set before prepare, which logs through it; so does stopEngine when preparation fails.
  engine->m_log = log;
  if (const QEL_ERROR result = prepare(*engine, serviceDir); result != QEL_OK) return result;

  log.info("Engine created\n");
  *out = engine.release();
  return QEL_OK;
}

void stopEngine(qel_engine* engine) {
  // Must come before the delete, because the logger is part of the engine. The engine must not be
  // null.
  engine->m_log.info("Stopping engine\n");
  delete engine;
}

}  // namespace qel
