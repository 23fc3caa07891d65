#pragma once

#include <string>

#include "engine/storage.h"
#include "pipeline/detectors/detector.h"
#include "script/runners.h"

namespace qel {

// Lets scripts decide what kind of page a stream carries. The database's main script answers the
// name of another script. One of the type "detector" is run in turn and answers the next name; the
// first of the type "analyser" ends the chain, and its name is the page type, PARAM_CONTENT_TYPE.
//
// Takes PARAM_URL, PARAM_STREAM_KIND, and in PARAM_CONTENT_THRESHOLD the number of bytes after
// which a search that still waits, for a main script that names nothing or for a chain that stops
// short of an analyser, ends with an empty page type.
class ExtendableDetector final : public QELDetector {
 public:
  // Uses the last storage of the type. Without a `shared` state each script gets one of its own.
  ExtendableDetector(Logger log, const StorageList& storages, QEL_StorageType type,
                     lua_State* shared = nullptr);

  // Without scripts nothing is collected and nothing is ever decided.
  bool hasScripts() const { return scriptDB_ != nullptr; }

  // An empty chunk asks about the URL alone: QEL_SKIP when the main script names nothing for it.
  // QEL_FAILED when the main script fails or the chain is malformed.
  QEL_ERROR process(std::string_view chunk) override;
  QEL_ERROR finish(std::string_view chunk) override;
  std::string getCollected() override;
  QEL_ERROR reset() override;
  QEL_ERROR setParam(const ParamRecord& record) override;
  QEL_ERROR getParam(ParamRecord& record) override;
  const char* name() const override { return "extendable detector"; }

 private:
  QEL_ERROR ask(DetectorSE& runner, std::string_view script);
  QEL_ERROR waitOrGiveUp();
  QEL_ERROR followChain();

  const ScriptLookup* scriptDB_;
  DetectorSE mainRunner_;
  DetectorSE chainRunner_;
  std::string streamKind_;
  std::string url_;
  uint32_t contentLimit_ = 0;
  std::string collected_;
  std::string pageType_;
  bool skipped_ = false;
};

}  // namespace qel
