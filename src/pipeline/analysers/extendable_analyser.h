#pragma once

#include <string>

#include "pipeline/analysers/analyser.h"
#include "script/runners.h"

namespace qel {

// The base of the scripted analysers. It collects the page's text, runs the page's chunk script
// (PARAM_SCRIPT_NAME) over it, and says in PARAM_FLUSH how much text may go out.
//
// A script consumes a stream from the front, and sees again what it has left. An HTTP/1.0 response
// or a POST request arrives whole instead: the script always sees all of it, and all of it may go
// once the script has succeeded. Either way the records of a call count from the first byte that
// has not been let go before, as the substitution transformer does.
class ExtendableAnalyser : public ZEnvContentAnalyser {
 public:
  // A script that raises an error, or is not loaded, only lacks data. A malformed answer fails.
  QEL_ERROR analyseScripted(std::string_view text, PropertyRecords& out, ChunkPhase phase) final;
  QEL_ERROR reset() final;
  QEL_ERROR setParam(const ParamRecord& record) final;
  QEL_ERROR getParam(ParamRecord& record) final;

 protected:
  // Uses the first storage of the type.
  ExtendableAnalyser(const SessionContext& session, QEL_StorageType type);

  virtual AnalyserSE& chunkRunner() = 0;
  virtual QEL_ERROR runChunkScript(std::string_view text, PropertyRecords& out, ChunkPhase) = 0;

  // After each chunk script that has succeeded.
  virtual void collectResults(PropertyRecords& /*out*/) {}

  // At the end of a page. Must unload the chunk runner.
  virtual void resetHook() = 0;

  // For the ids that the base does not know.
  virtual QEL_ERROR setParamHook(const ParamRecord&) { return QEL_BAD_ARGUMENT; }
  virtual QEL_ERROR getParamHook(ParamRecord&) { return QEL_BAD_ARGUMENT; }

  const ScriptLookup* scripts() const { return scripts_; }
  const std::string& scriptName() const { return scriptName_; }

 private:
  bool takesWholeMessage() const;
  QEL_ERROR analyseStream(std::string_view text, PropertyRecords& out, ChunkPhase phase);
  QEL_ERROR analyseWholeMessage(std::string_view text, PropertyRecords& out, ChunkPhase phase);
  QEL_ERROR runScript(PropertyRecords& out, ChunkPhase phase);
  QEL_ERROR loadChunkScript(const std::string& script);
  void letGo(size_t length);

  const ScriptLookup* scripts_;
  std::string scriptName_;
  std::string streamKind_;
  int32_t contentLength_ = 0;
  bool retrieval_ = false;
  std::string collected_;
  size_t released_ = 0;  // of a whole message: how much of collected_ has been let go
  bool flush_ = false;
  size_t flushLength_ = 0;
  bool workDone_ = false;
};

}  // namespace qel
