#include "storage/base_loader.h"

#include <new>
#include <string_view>
#include <utility>

#include "storage/storage_factory.h"

namespace qel {
namespace {

struct NamedType {
  std::string_view name;
  QEL_StorageType type;
  bool loadsFromDirectory;
};

constexpr NamedType kNamedTypes[] = {
    {"wf", QEL_STORAGE_URLS, true},         {"sn", QEL_STORAGE_SN_SCRIPTS, true},
    {"cat", QEL_STORAGE_CAT_SCRIPTS, true}, {"sea", QEL_STORAGE_SEA_SCRIPTS, false},
    {"wm", QEL_STORAGE_WM_SCRIPTS, false},
};

const NamedType* typeNamed(std::string_view name) {
  for (const NamedType& named : kNamedTypes) {
    if (named.name == name) return &named;
  }
  return nullptr;
}

}  // namespace

// Keeps a handle for the storage, provided that `load` answers QEL_OK for it.
template <class Load>
QEL_ERROR BaseLoader::addDatabase(const std::string& typeName, std::unique_ptr<ZStorage> storage,
                                  Load load) {
  if (!storage) {
    log_.debug("BaseLoader: failed to create storage with type [%s]\n", typeName);
    return QEL_LOAD_FAILED;
  }
  Handle db(new qel_db(engine_));
  db->storage = std::move(storage);
  if (load(*db) != QEL_OK) {
    log_.debug("BaseLoader: failed to load base with type [%s]\n", typeName);
    return QEL_LOAD_FAILED;
  }
  handles_.push_back(std::move(db));
  return QEL_OK;
}

QEL_ERROR BaseLoader::load(const std::string& config) {
  return readDirectoryEntries(log_, config, [&](const DbEntry& entry) { loadConfigEntry(entry); });
}

void BaseLoader::loadConfigEntry(const DbEntry& entry) {
  const NamedType* named = typeNamed(entry.type);
  if (!named || !named->loadsFromDirectory) return;
  addDatabase(entry.type, Factory::createStorage(named->type, entry.naming, engine_),
              [&](qel_db& db) { return loadBase(db, entry.path); });
}

QEL_ERROR BaseLoader::loadMore(const std::string& config) {
  // A configuration that fails half-way must not replace some entries and leave others.
  std::map<QEL_StorageType, DbEntry> entries;
  const QEL_ERROR result = readFileListEntries(log_, config, [&](DbEntry entry) {
    if (const NamedType* named = typeNamed(entry.type)) entries[named->type] = std::move(entry);
  });
  if (result != QEL_OK) return result;
  entries.merge(entries_);
  entries_ = std::move(entries);
  return QEL_OK;
}

QEL_ERROR BaseLoader::loadBaseFromConf(QEL_StorageType type) {
  const auto found = entries_.find(type);
  if (found == entries_.end()) return QEL_LOAD_FAILED;
  const DbEntry& entry = found->second;
  return addDatabase(entry.type, Factory::createStorage(type, engine_),
                     [&](qel_db& db) { return db.storage->loadFromFiles(entry.files); });
}

qel_db** BaseLoader::getBasePointer() {
  if (handles_.empty()) return nullptr;
  if (!arrays_.empty() && arrays_.front().size() == handles_.size()) return arrays_.front().data();
  try {
    std::vector<qel_db*> array;
    for (const Handle& db : handles_) array.push_back(db.get());
    return arrays_.emplace_front(std::move(array)).data();
  } catch (const std::bad_alloc&) {
    log_.error("BaseLoader: memory allocation error");
    return nullptr;
  }
}

QEL_ERROR initLoader(const qel_engine& engine, const std::string& config, void*& out) {
  const Logger log = engine.m_log;
  log.info("Initializing db loader...\n");
  std::unique_ptr<BaseLoader> loader(new (std::nothrow) BaseLoader(engine));
  if (!loader) {
    log.critical("Failed to initialize db loader\n");
    return QEL_NO_MEMORY;
  }
  if (const QEL_ERROR result = loader->loadMore(config); result != QEL_OK) {
    log.debug("Failed to understand config file\n");
    return result;
  }
  log.info("Db Loader initialized\n");
  out = loader.release();
  return QEL_OK;
}

void releaseLoader(BaseLoader* loader) {
  loader->log().info("Releasing db loader\n");
  delete loader;
}

}  // namespace qel
