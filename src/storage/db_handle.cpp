#include "storage/db_handle.h"

#include <new>

#include "storage/storage_factory.h"

namespace qel {
namespace {

QEL_ERROR asToldToHost(QEL_ERROR result) {
  const bool usable = result == QEL_OK || result == QEL_UNSUPPORTED || result == QEL_PARTLY_LOADED;
  return usable ? QEL_OK : QEL_LOAD_FAILED;
}

QEL_ERROR refuseWithoutStorage(const qel_db& db) {
  db.engine.m_log.debug("QEL_LoadBase: bad storage\n");
  return QEL_UNSUPPORTED;
}

}  // namespace

QEL_ERROR initStorage(const qel_engine& engine, QEL_StorageType type, qel_db*& out) {
  out = nullptr;
  engine.m_log.info("Initializing storage...\n");
  std::unique_ptr<qel_db> db(new (std::nothrow) qel_db(engine));
  if (!db) {
    engine.m_log.critical("Failed to initialize storage\n");
    return QEL_NO_MEMORY;
  }
  db->storage = Factory::createStorage(type, engine);
  engine.m_log.info("Storage initialized\n");
  out = db.release();
  return out->storage ? QEL_OK : QEL_UNSUPPORTED;
}

void leaveStorage(qel_db* db) {
  db->engine.m_log.info("Leaving storage\n");
  delete db;
}

QEL_ERROR loadBase(qel_db& db, std::string_view directory) {
  if (!db.storage) return refuseWithoutStorage(db);
  return asToldToHost(db.storage->loadBase(directory));
}

QEL_ERROR loadBufferBase(qel_db& db, std::string_view packed, bool finish) {
  if (!db.storage) return refuseWithoutStorage(db);
  return asToldToHost(db.storage->loadBufferBase(packed, finish));
}

QEL_ERROR loadUnpackedBufferBase(qel_db& db, std::string_view content, bool finish) {
  if (!db.storage) return refuseWithoutStorage(db);
  return asToldToHost(db.storage->loadUnpackedBufferBase(content, finish));
}

QEL_ERROR loadEntry(qel_db& db, const void* entry, uint32_t second, uint32_t third) {
  if (!db.storage) return QEL_UNSUPPORTED;
  return asToldToHost(db.storage->loadEntry(entry, second, third));
}

}  // namespace qel
