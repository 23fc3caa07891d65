#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/storage.h"
#include "script/log_holder.h"
#include "script/script_lookup.h"
#include "storage/file_naming.h"
#include "storage/script_registration.h"

namespace qel {

// The scripts of one kind of strategy, compiled and kept under the ids that they register.
//
// Every load adds to it, and an id keeps its first script. A load that cannot make a script state
// answers QEL_FAILED.
class ScriptDB final : public ZStorage, public ScriptLookup {
 public:
  ScriptDB(const qel_engine& engine, QEL_StorageType type, FileNaming naming);

  QEL_ERROR loadBase(std::string_view directory) override;
  // A script may begin in one buffer and end in a later one.
  QEL_ERROR loadBufferBase(std::string_view packed, bool) override;
  QEL_ERROR loadUnpackedBufferBase(std::string_view content, bool) override;
  QEL_ERROR loadFromFiles(const std::vector<std::string>& files) override;

  QEL_StorageType getType() const override { return type_; }

  // Replaces `out` by one entry with the script's bytecode, or leaves it as it is.
  QEL_ERROR query(std::string_view id, QueryKind kind, QueryResults& out) override;

  // Answers QEL_NOT_FOUND for an unknown id, and QEL_NOT_APPLICABLE while there are no scripts.
  QEL_ERROR getScriptInfo(std::string_view id, const ScriptRecord*& out) const override;

 private:
  QEL_ERROR loadScriptBase(const std::string& directory);
  QEL_ERROR fetchScriptInfo(const std::vector<std::string>& sources);
  void store(const Registration& script);
  const ScriptRecord* find(std::string_view id) const;

  const Logger log_;
  const LogHolder logHolder_;
  const QEL_StorageType type_;
  const FileNaming naming_;
  std::map<std::string, ScriptRecord, std::less<>> scripts_;
  std::string pendingScript_;  // what the buffers so far have left unfinished
};

}  // namespace qel
