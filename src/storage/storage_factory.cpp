#include "storage/storage_factory.h"

#include "engine/engine.h"
#include "storage/rud_db.h"
#include "storage/script_db.h"
#include "storage/stop_words_db.h"

namespace qel::Factory {
namespace {

FileNaming withDefaults(FileNaming naming, const char* prefix) {
  if (naming.format.empty()) naming.format = "%s%.4d%s";
  if (naming.prefix.empty()) naming.prefix = prefix;
  if (naming.postfix.empty()) naming.postfix = ".dat";
  return naming;
}

std::unique_ptr<ZStorage> create(QEL_StorageType type, const FileNaming& naming,
                                 const qel_engine& engine) {
  const Logger log = engine.m_log;
  const auto scripts = [&](LogFormat<> announcement, const char* prefix) {
    log.debug(announcement);
    return std::make_unique<ScriptDB>(engine, type, withDefaults(naming, prefix));
  };

  switch (type) {
    case QEL_STORAGE_URLS:
      log.debug("Factory creates legacy storage\n");
      log.trace("Rud support is ON\n");
      return std::make_unique<RudDB>(engine, withDefaults(naming, "wf"));
    case QEL_STORAGE_SN_SCRIPTS: return scripts("Factory creates scripts sn storage\n", "sna");
    case QEL_STORAGE_CAT_SCRIPTS: return scripts("Factory creates scripts cat storage\n", "cat");
    case QEL_STORAGE_SEA_SCRIPTS: return scripts("Factory creates scripts sea storage\n", "sea");
    case QEL_STORAGE_WM_SCRIPTS: return scripts("Factory creates scripts wm storage\n", "wm");
    case QEL_STORAGE_STOP_WORDS:
      log.debug("Factory creates stop words storage\n");
      return std::make_unique<StopWordsDB>(engine);
    default: return nullptr;
  }
}

}  // namespace

std::unique_ptr<ZStorage> createStorage(QEL_StorageType type, const qel_engine& engine) {
  return create(type, {}, engine);
}

std::unique_ptr<ZStorage> createStorage(QEL_StorageType type, const FileNaming& naming,
                                        const qel_engine& engine) {
  if (type == QEL_STORAGE_WM_SCRIPTS || type == QEL_STORAGE_STOP_WORDS) return nullptr;
  return create(type, naming, engine);
}

}  // namespace qel::Factory
