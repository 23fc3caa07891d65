#pragma once

#include <qelengine/qelengine.h>

#include "engine/engine.h"
#include "engine/properties.h"
#include "engine/storage.h"

namespace qel {

// What the host gave to QEL_StartSession. Either callback may be null.
struct HostCallbacks {
  QEL_ResultCallback result = nullptr;
  QEL_DataCallback data = nullptr;
  void* context = nullptr;

  // Both need the result callback, and answer what it answers.
  int report(QEL_Event event, PropertyList& properties) const {
    return result(context, event, &properties);
  }
  int reportCategory(size_t category, uint32_t weight, PropertyRecord reason) const {
    PropertyList properties;
    properties.records = {makeNumberRecord(QEL_PT_CATEGORY, 0, static_cast<unsigned>(category)),
                          makeNumberRecord(QEL_PT_WEIGHT, 0, weight), std::move(reason)};
    return report(QEL_EVENT_CATEGORY, properties);
  }
};

// What a strategy and its analysers borrow from their session.
struct SessionContext {
  const qel_engine& engine;
  const StorageList& storages;
  const qel_options& options;  // the session's copy, which the host may change between calls
  HostCallbacks host;
};

}  // namespace qel
