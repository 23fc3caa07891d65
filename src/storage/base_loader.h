#pragma once

#include <qelengine/qelengine.h>

#include <forward_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/c_pointer.h"
#include "storage/configuration.h"
#include "storage/db_handle.h"

namespace qel {

// What stands behind QEL_BaseLoader and the QEL_DbLoader functions; <qelengine/base_loader.h>
// describes the calls. Here, lack of memory may still be an exception.
class BaseLoader {
 public:
  explicit BaseLoader(const qel_engine& engine) : engine_(engine), log_(engine.m_log) {}

  QEL_ERROR load(const std::string& config);
  QEL_ERROR loadMore(const std::string& config);
  QEL_ERROR loadBaseFromConf(QEL_StorageType type);

  unsigned getBaseCount() const { return static_cast<unsigned>(handles_.size()); }
  qel_db** getBasePointer();

  Logger log() const { return log_; }

 private:
  using Handle = CPointer<qel_db, leaveStorage>;

  void loadConfigEntry(const DbEntry& entry);
  template <class Load>
  QEL_ERROR addDatabase(const std::string& typeName, std::unique_ptr<ZStorage> storage, Load load);

  const qel_engine& engine_;
  const Logger log_;
  std::vector<Handle> handles_;
  std::map<QEL_StorageType, DbEntry> entries_;
  // Every array that was handed out, the latest first: the host may still hold any of them.
  std::forward_list<std::vector<qel_db*>> arrays_;
};

// The bodies of QEL_DbLoaderInit, which sets `out` to a BaseLoader, and QEL_DbLoaderRelease.
QEL_ERROR initLoader(const qel_engine& engine, const std::string& config, void*& out);
void releaseLoader(BaseLoader* loader);

}  // namespace qel
