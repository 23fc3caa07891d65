// Loads a host's databases from one configuration, a Lua script that defines the table `databases`.
//
//   QEL_BaseLoader loader(engine);
//   if (loader.loadMore("bases/loader.cfg") == QEL_OK &&
//       loader.loadBaseFromConf(QEL_STORAGE_URLS) == QEL_OK) {
//     QEL_CreateSession(engine, loader.getBasePointer(), loader.getBaseCount(), &session);
//   }
//
// The conventions of <qelengine/qelengine.h> hold here too, and no call throws. The configuration
// runs with the host's rights: use only one that you trust.
#ifndef QELENGINE_BASE_LOADER_H_
#define QELENGINE_BASE_LOADER_H_

#include <qelengine/qelengine.h>

#include <string>

namespace qel {
class BaseLoader;
}

class QEL_API QEL_BaseLoader {
 public:
  // The engine must outlive the loader. Without an engine, or without the memory for a loader,
  // every load answers QEL_LOAD_FAILED.
  explicit QEL_BaseLoader(const qel_engine* engine) noexcept;

  // Frees the databases. Stop the sessions over them first.
  ~QEL_BaseLoader();

  QEL_BaseLoader(const QEL_BaseLoader&) = delete;
  QEL_BaseLoader& operator=(const QEL_BaseLoader&) = delete;

  // Runs the configuration and loads each "wf", "sn" and "cat" entry from its directory, as
  // QEL_LoadBase does. An entry that fails is logged and passed over.
  // Answers QEL_MISSING without the file, and QEL_FAILED when it does not run or raises an error
  // while it is read.
  QEL_ERROR load(const std::string& config) noexcept;

  // Runs the configuration, with the same answers, and only notes the files that each entry lists.
  // The last entry of a type holds, also from call to call; a call that fails notes nothing.
  QEL_ERROR loadMore(const std::string& config) noexcept;

  // Loads the files noted for one type into a new database: all of them, or QEL_LOAD_FAILED.
  QEL_ERROR loadBaseFromConf(QEL_StorageType type) noexcept;

  // The databases loaded so far, in that order; null when there are none or memory has run out.
  // The loader owns the handles and the array. Later loads do not add to an array that was handed
  // out, but it stays valid as long as the loader.
  unsigned getBaseCount() const noexcept;
  qel_db** getBasePointer() const noexcept;

 private:
  qel::BaseLoader* loader_;
};

#endif  // QELENGINE_BASE_LOADER_H_
