#pragma once

#include <qelengine/qelengine.h>

#include <memory>
#include <string_view>

#include "engine/engine.h"
#include "engine/storage.h"

// A database as the host holds it. Sessions borrow its storage.
struct qel_db {
  explicit qel_db(const qel_engine& owner) : engine(owner) {}

  int version_major = 0;
  int version_minor = 1;
  const qel_engine& engine;
  std::unique_ptr<qel::ZStorage> storage;  // null when the type has no storage
};

namespace qel {

// The bodies of QEL_InitStorage and QEL_LeaveStorage.
QEL_ERROR initStorage(const qel_engine& engine, QEL_StorageType type, qel_db*& out);
void leaveStorage(qel_db* db);

// The bodies of the exports that load. They answer as the host is told: QEL_OK also after a partial
// load, QEL_UNSUPPORTED for a handle without a storage, and QEL_LOAD_FAILED for any failure.
QEL_ERROR loadBase(qel_db& db, std::string_view directory);
QEL_ERROR loadBufferBase(qel_db& db, std::string_view packed, bool finish);
QEL_ERROR loadUnpackedBufferBase(qel_db& db, std::string_view content, bool finish);
QEL_ERROR loadEntry(qel_db& db, const void* entry, uint32_t second, uint32_t third);

}  // namespace qel
