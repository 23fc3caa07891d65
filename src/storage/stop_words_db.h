#pragma once

#include "engine/storage.h"
#include "storage/stop_words_trie.h"

namespace qel {

// The words of markup, styles and scripts that say nothing about a page's subject.
class StopWordsDB final : public ZStorage {
 public:
  using ZStorage::ZStorage;

  // Reads no files: fills the store from the built-in tables.
  QEL_ERROR loadBase(std::string_view) override;
  QEL_ERROR loadBufferBase(std::string_view, bool) override { return QEL_UNSUPPORTED; }
  QEL_ERROR loadUnpackedBufferBase(std::string_view, bool) override { return QEL_UNSUPPORTED; }
  QEL_ERROR loadFromFiles(const std::vector<std::string>&) override { return QEL_UNSUPPORTED; }

  QEL_StorageType getType() const override { return QEL_STORAGE_STOP_WORDS; }

  // Appends to `out` the stop words of `text`, whatever the kind; QEL_OK also when there are none.
  QEL_ERROR query(std::string_view text, QueryKind, QueryResults& out) override;

 private:
  StopWordsTrie words_;
};

}  // namespace qel
