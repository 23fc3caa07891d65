#pragma once

#include <qelengine/qelengine.h>

#include <memory>

#include "engine/storage.h"
#include "storage/file_naming.h"

namespace qel::Factory {

// An empty storage that looks for its type's usual file names; null when the type has no storage.
std::unique_ptr<ZStorage> createStorage(QEL_StorageType type, const qel_engine& engine);

// The same with other file names, where an empty part of `naming` stands for the usual one.
// Null also for WM scripts and stop words, which cannot be renamed.
std::unique_ptr<ZStorage> createStorage(QEL_StorageType type, const FileNaming& naming,
                                        const qel_engine& engine);

}  // namespace qel::Factory
