#pragma once

#include "engine/storage.h"
#include "script/script_lookup.h"

namespace qel {

// Only these answer for URLs and keywords. A walk over the session's storages asks no other kind,
// whatever their order: the stop words would answer every text, and so end the walk.
inline bool listsUrlsAndKeywords(const ZStorage& storage) {
  return storage.getType() == QEL_STORAGE_URLS;
}

// These answer null when the session has no storage of the type.

inline const ZStorage* firstStorage(const StorageList& storages, QEL_StorageType type) {
  for (const ZStorage* storage : storages) {
    if (storage->getType() == type) return storage;
  }
  return nullptr;
}

inline const ScriptLookup* firstScripts(const StorageList& storages, QEL_StorageType type) {
  return dynamic_cast<const ScriptLookup*>(firstStorage(storages, type));
}

inline const ScriptLookup* lastScripts(const StorageList& storages, QEL_StorageType type) {
  return firstScripts({storages.rbegin(), storages.rend()}, type);
}

}  // namespace qel
