#pragma once

#include "engine/storage.h"
#include "script/script_lookup.h"

namespace qel {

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
