#include "script/runners.h"

#include "script/lua_stack.h"

namespace qel {
namespace {

// An analyser's entry point serves both to analyse and to clear; one argument says which.
constexpr bool kAnalyse = false;
constexpr bool kClear = true;

}  // namespace

DetectorSE::DetectorSE(const char* ownerName, Logger log, lua_State* shared)
    : ScriptExec(ownerName, log, shared,
                 {ExceptionLine("Detector call: Exception from script engine: %s\n"),
                  ExceptionLine("Detector process answer: Exception from script engine: %s\n")}) {}

QEL_ERROR DetectorSE::call(std::string_view url, std::string_view data,
                           std::string_view streamKind) {
  return callEntryPoint({url, data, streamKind});
}

QEL_ERROR DetectorSE::processAnswer(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  if (!text) return refuseAnswer("%s : bad script result type\n");
  answer_ = text;
  return QEL_OK;
}

QEL_ERROR AnalyserSE::processAnswer(lua_State* L) {
  const int answer = lua_gettop(L);
  if (!lua_istable(L, answer)) {
    return refuseAnswer("%s : bad return parameter found as not a table\n");
  }

  lua_getfield(L, answer, "offset");
  const std::optional<int32_t> offset = toNumber(L, -1);
  if (!offset) return refuseAnswer("%s : bad return parameter found as not a number\n");
  offset_ = *offset;

  lua_getfield(L, answer, "is_work_done");
  if (!lua_isboolean(L, -1)) return refuseAnswer("%s : bad return parameter found as not a bool\n");
  isWorkDone_ = lua_toboolean(L, -1);
  return QEL_OK;
}

void AnalyserSE::clear() { callForClear({kClear}); }

void AnalyserSE::resetAnswer() {
  offset_ = 0;
  isWorkDone_ = false;
}

SNAnalyserSE::SNAnalyserSE(const char* ownerName, Logger log, lua_State* shared)
    : AnalyserSE(ownerName, log, shared,
                 {ExceptionLine("SN analyzer call: Exception from script engine: %s\n"),
                  ExceptionLine("SN Analyzer process answer: Exception from script engine: %s\n"),
                  ExceptionLine("SN Analyzer cleanup: Exception from script engine: %s\n")}) {}

QEL_ERROR SNAnalyserSE::call(std::string_view data, ItemMap& items) {
  return callEntryPoint({data, &items});
}

void SNAnalyserSE::clear() {
  const ItemMap* noItems = nullptr;
  callForClear({std::string_view(), noItems, kClear});
}

CATEnvAnalyserSE::CATEnvAnalyserSE(const char* ownerName, Logger log, lua_State* shared)
    : AnalyserSE(ownerName, log, shared,
                 {ExceptionLine("Catenv call: Exception from script engine: %s\n"),
                  ExceptionLine("Catenv process answer: Exception from script engine: %s\n"),
                  ExceptionLine("Catenv cleanup: Exception from script engine: %s\n")}) {}

QEL_ERROR CATEnvAnalyserSE::call(std::string_view url, const StorageList& storages,
                                 CategoryScores& cats) {
  return callEntryPoint({kAnalyse, url, &storages, &cats});
}

CATChunkAnalyserSE::CATChunkAnalyserSE(const char* ownerName, Logger log, lua_State* shared)
    : AnalyserSE(ownerName, log, shared,
                 {ExceptionLine("Catchunk call: Exception from script engine: %s\n"),
                  ExceptionLine("Catchunk process answer: Exception from script engine: %s\n"),
                  ExceptionLine("Catchunk cleanup: Exception from script engine: %s\n")}) {}

QEL_ERROR CATChunkAnalyserSE::call(std::string_view data, const StorageList& storages,
                                   PropertyRecords& substitutions, CategoryScores& cats,
                                   int researchLevel, bool asap, ChunkPhase phase,
                                   std::string_view url) {
  return callEntryPoint(
      {kAnalyse, data, &storages, &substitutions, &cats, researchLevel, asap, int32_t{phase}, url});
}

SEAAnalyserSE::SEAAnalyserSE(const char* ownerName, Logger log, lua_State* shared)
    : AnalyserSE(ownerName, log, shared, {}) {}

QEL_ERROR SEAAnalyserSE::call(std::string_view data, const StorageList& storages,
                              PropertyRecords& substitutions) {
  return callEntryPoint({kAnalyse, data, &storages, &substitutions});
}

WMAnalyserSE::WMAnalyserSE(const char* ownerName, Logger log, lua_State* shared)
    : AnalyserSE(ownerName, log, shared, {}) {}

QEL_ERROR WMAnalyserSE::call(std::string_view data, const StorageList& storages, ItemMap& items) {
  return callEntryPoint({kAnalyse, data, &storages, &items});
}

}  // namespace qel
