#include "api/boundary.h"
#include "platform/wide_path.h"
#include "storage/db_handle.h"

using namespace qel;

namespace {

// Whether a null buffer is an error is for the storage to say: to it, that is an empty one.
std::string_view baseBytes(const void* buffer, size_t length) {
  return bytesOf(buffer, buffer ? length : 0);
}

}  // namespace

QEL_ERROR QEL_InitStorage(qel_engine* engine, QEL_StorageType type, qel_db** out) {
  if (!engine || !out) return QEL_BAD_ARGUMENT;
  return guardedAs(QEL_FAILED, [&] { return initStorage(*engine, type, *out); });
}

QEL_ERROR QEL_LeaveStorage(qel_db* db) {
  if (!db) return QEL_BAD_ARGUMENT;
  return guarded([&] {
    leaveStorage(db);
    return QEL_OK;
  });
}

QEL_ERROR QEL_LoadBase(qel_db* db, const char* path) {
  if (!db || !path) return QEL_BAD_ARGUMENT;
  return guardedAs(QEL_LOAD_FAILED, [&] { return loadBase(*db, path); });
}

QEL_ERROR QEL_LoadBaseW(qel_db* db, const wchar_t* path) {
  if (!db || !path) return QEL_BAD_ARGUMENT;
  return guardedAs(QEL_LOAD_FAILED, [&] {
    const std::string directory = narrowPath(path);
    return directory.empty() ? QEL_FAILED : loadBase(*db, directory);
  });
}

QEL_ERROR QEL_LoadBufferBase(qel_db* db, const void* buffer, size_t length, int finish) {
  if (!db || length == 0) return QEL_BAD_ARGUMENT;
  return guardedAs(QEL_LOAD_FAILED,
                   [&] { return loadBufferBase(*db, baseBytes(buffer, length), finish > 0); });
}

QEL_ERROR QEL_LoadUnpackedBufferBase(qel_db* db, const void* buffer, size_t length, int finish) {
  if (!db) return QEL_BAD_ARGUMENT;
  return guardedAs(QEL_LOAD_FAILED, [&] {
    if (length > 0) return loadUnpackedBufferBase(*db, baseBytes(buffer, length), finish > 0);
    db->engine.m_log.debug("QEL_LoadBase: bad path\n");
    return QEL_BAD_ARGUMENT;
  });
}

QEL_ERROR QEL_LoadEntry(qel_db* db, const void* entry, uint32_t second, uint32_t third) {
  if (!db || !entry) return QEL_BAD_ARGUMENT;
  return guardedAs(QEL_LOAD_FAILED, [&] { return loadEntry(*db, entry, second, third); });
}

QEL_ERROR QEL_GetDBVersion(const qel_db* db, int out[2]) {
  if (!db || !out) return QEL_BAD_ARGUMENT;
  out[0] = db->version_major;
  out[1] = db->version_minor;
  return QEL_OK;
}
