#pragma once

#include <qelengine/qelengine.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class QueryKind {
  kUrlLists = 1,
  kUrlMasks = 2,  // the same check as kUrlLists, asked by the mask and link analysers
  kKeywords = 3,
  kScript = 4,
};

struct QueryResultEntry {
  uint8_t category = 0;  // 0 where the entry carries none
  std::string text;      // what matched: a URL variant, mask, keyword, stop word or bytecode
  int32_t weight = 0;
  int32_t begin = 0;  // the match's byte span in the queried text, where the storage records it
  int32_t end = 0;

  bool operator==(const QueryResultEntry&) const = default;
};

using QueryResults = std::vector<QueryResultEntry>;

// What stands behind a database handle: loaded first, then queried any number of times.
//
// Loads answer QEL_OK, QEL_PARTLY_LOADED, QEL_MISSING when there is nothing to load,
// QEL_LOAD_FAILED, or QEL_UNSUPPORTED when the storage has no such load.
class ZStorage {
 public:
  explicit ZStorage(const qel_engine& engine) : engine_(engine) {}
  virtual ~ZStorage() = default;
  ZStorage(const ZStorage&) = delete;
  ZStorage& operator=(const ZStorage&) = delete;

  // Loads the numbered base files of a directory.
  virtual QEL_ERROR loadBase(std::string_view directory) = 0;
  // Load one base from memory, in its container or without. `finish` marks the last of a load.
  virtual QEL_ERROR loadBufferBase(std::string_view packed, bool finish) = 0;
  virtual QEL_ERROR loadUnpackedBufferBase(std::string_view content, bool finish) = 0;
  virtual QEL_ERROR loadFromFiles(const std::vector<std::string>& files) = 0;
  // No storage takes single entries.
  virtual QEL_ERROR loadEntry(const void*, uint32_t, uint32_t) { return QEL_UNSUPPORTED; }

  virtual QEL_StorageType getType() const = 0;

  // Answers QEL_OK or QEL_NOT_FOUND; each storage says what it does with entries already in `out`.
  // A URL is read up to its first NUL.
  virtual QEL_ERROR query(std::string_view /*data*/, QueryKind, QueryResults& /*out*/) {
    return QEL_NOT_FOUND;
  }

 protected:
  const qel_engine& engine_;
};

// A session's storages, borrowed from its database handles and in their order.
using StorageList = std::vector<ZStorage*>;

}  // namespace qel
