// One runner for each kind of script: its `call` is that kind's calling convention.
//
// A call answers as ScriptExec::callEntryPoint does, and the answer is read after QEL_OK. Lists
// and maps reach the script as handles, which it may keep: they must stay at their addresses for
// as long as the script can run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/category_score.h"
#include "engine/chunk_phase.h"
#include "engine/properties.h"
#include "engine/storage.h"
#include "script/item_map.h"
#include "script/script_exec.h"

namespace qel {

class DetectorSE final : public ScriptExec {
 public:
  DetectorSE(const char* ownerName, Logger log, lua_State* shared = nullptr);

  QEL_ERROR call(std::string_view url, std::string_view data, std::string_view streamKind);

  const std::string& answer() const { return answer_; }

 private:
  QEL_ERROR processAnswer(lua_State* L) override;
  void clear() override {}
  void resetAnswer() override { answer_.clear(); }

  std::string answer_;
};

// What the five analyser runners share.
class AnalyserSE : public ScriptExec {
 public:
  // How much of the data the script has consumed. It is the script's number, unchecked.
  int32_t offset() const { return offset_; }
  // Whether the script needs no more chunks.
  bool isWorkDone() const { return isWorkDone_; }

 protected:
  using ScriptExec::ScriptExec;
  ~AnalyserSE() = default;

 private:
  QEL_ERROR processAnswer(lua_State* L) final;
  void clear() override;
  void resetAnswer() final;

  int32_t offset_ = 0;
  bool isWorkDone_ = false;
};

class SNAnalyserSE final : public AnalyserSE {
 public:
  SNAnalyserSE(const char* ownerName, Logger log, lua_State* shared = nullptr);

  QEL_ERROR call(std::string_view data, ItemMap& items);

 private:
  void clear() override;
};

class CATEnvAnalyserSE final : public AnalyserSE {
 public:
  CATEnvAnalyserSE(const char* ownerName, Logger log, lua_State* shared = nullptr);

  QEL_ERROR call(std::string_view url, const StorageList& storages, CategoryScores& cats);
};

class CATChunkAnalyserSE final : public AnalyserSE {
 public:
  CATChunkAnalyserSE(const char* ownerName, Logger log, lua_State* shared = nullptr);

  QEL_ERROR call(std::string_view data, const StorageList& storages, PropertyRecords& substitutions,
                 CategoryScores& cats, int researchLevel, bool asap, ChunkPhase phase,
                 std::string_view url);
};

// The last two catch no exception.

class SEAAnalyserSE final : public AnalyserSE {
 public:
  SEAAnalyserSE(const char* ownerName, Logger log, lua_State* shared = nullptr);

  QEL_ERROR call(std::string_view data, const StorageList& storages,
                 PropertyRecords& substitutions);
};

class WMAnalyserSE final : public AnalyserSE {
 public:
  WMAnalyserSE(const char* ownerName, Logger log, lua_State* shared = nullptr);

  QEL_ERROR call(std::string_view data, const StorageList& storages, ItemMap& items);
};

}  // namespace qel
