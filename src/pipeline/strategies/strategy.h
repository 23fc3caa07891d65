#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/chunk_phase.h"
#include "pipeline/analysers/analyser.h"
#include "pipeline/detectors/detector.h"
#include "pipeline/header_cleaner.h"
#include "pipeline/session_context.h"
#include "pipeline/transformers/transformer.h"

namespace qel {

struct HttpFilterState;

enum class AnalysisMode {
  kUrlOnly = 0,
  kContent = 1,
  kRetrieval = 2,  // the URL, and then the end of a page that has no content
};

// What a session runs on its pages. The base owns the components, and frames transformed output
// for the host.
class QELAnalysisStrategy {
 public:
  virtual ~QELAnalysisStrategy();
  QELAnalysisStrategy(const QELAnalysisStrategy&) = delete;
  QELAnalysisStrategy& operator=(const QELAnalysisStrategy&) = delete;

  // QEL_MISSING when the session lacks a database that the strategy needs.
  virtual QEL_ERROR start() { return QEL_OK; }

  // Comes before each page, whether or not the one before was fed to its end: drops, without any
  // report, whatever that one has left. `url` is null for a page that comes without one.
  virtual void beginPage(const char* url);

  // `url` may be null.
  virtual QEL_ERROR analyse(const char* url, AnalysisMode mode, std::string_view data,
                            ChunkPhase phase) = 0;

  // From now on the stream goes on to the data callback.
  void startTransforming() { transforming_ = true; }

  // Whether the input filter de-chunks or inflates this page's body. Final once the header ends.
  void setDecodedBody(bool decoded) { decodedBody_ = decoded; }

  // The page's URL has shown that there is nothing to do for it.
  bool skipped() const { return skipped_; }

 protected:
  template <class Kind>
  using Registry = std::map<std::string, std::unique_ptr<Kind>>;

  QELAnalysisStrategy(const SessionContext& session, const char* name);

  // These answer the component, which lives as long as the strategy. A name keeps the first object
  // registered under it, and a null one is not registered: either way they answer null.
  template <class Analyser>
  Analyser* addAnalyser(const char* name, std::unique_ptr<Analyser> analyser) {
    return add(analysers_, name, std::move(analyser));
  }
  template <class Detector>
  Detector* addDetector(const char* name, std::unique_ptr<Detector> detector) {
    return add(detectors_, name, std::move(detector));
  }
  template <class Transformer>
  Transformer* addTransformer(const char* name, std::unique_ptr<Transformer> transformer) {
    return add(transformers_, name, std::move(transformer));
  }

  // Prepares every transformer and analyser for a first chunk.
  void restartComponents();
  void resetComponents();

  // For a strategy whose components borrow from its own members, which go before the base does.
  void deleteComponents();

  // Frames a transformed chunk with the post-filter, or strips the header block from it. After
  // QEL_OK and QEL_NEED_MORE `out` goes on, and lives until the next call. Otherwise the chunk goes
  // on as it is: QEL_SKIP when there is nothing to do, QEL_FAILED or QEL_NO_MEMORY when it failed.
  QEL_ERROR postProcess(std::string_view data, std::string_view& out, ChunkPhase phase);

  const SessionContext session_;
  const Logger log_;
  const char* const name_;
  bool transforming_ = false;
  bool skipped_ = false;
  bool decodedBody_ = false;

 private:
  template <class Kind, class Concrete>
  static Concrete* add(Registry<Kind>& registry, const char* name,
                       std::unique_ptr<Concrete> component) {
    Concrete* const added = component.get();
    // try_emplace leaves the component alone when the name is taken, and it goes with this call.
    if (!added || !registry.try_emplace(name, std::move(component)).second) return nullptr;
    return added;
  }

  QEL_ERROR cleanHeaders(std::string_view data, std::string_view& out, ChunkPhase phase);
  QEL_ERROR runPostFilter(std::string_view data, std::string_view& out, ChunkPhase phase);
  QEL_ERROR keepLastOutput(std::string_view& out, bool addsEnd, QEL_ERROR result);
  bool hasNothingToProcess(std::string_view data, ChunkPhase phase) const;
  QEL_ERROR checkFiltered(QEL_ERROR result, ChunkPhase phase) const;

  Registry<QELAnalyser> analysers_;
  Registry<QELDetector> detectors_;
  Registry<QELTransformer> transformers_;
  std::unique_ptr<HttpFilterState> postFilter_;  // from a page's first output to its last
  std::string lastOutput_;                       // outlives the post-filter that made it
  HeaderCleaner headerCleaner_;
};

}  // namespace qel
