// The pipeline that the scripted strategies share. Each chunk passes these steps:
//
//   HTTP detector   content type and character set
//   charset_in      into UTF-8
//   extendable      detector scripts choose the page type
//   analyser        the page type's script reports findings and marks replacements
//   substitution    replaces, in as much text as the script has let go
//   charset_out     back into the page's character set
//   finishChunk     length, post-filter, data callback; at the end of the page, the reset
//
// Any step may wait for more data, give the page up or fail, and the host must still get every
// byte once and in order. So a page's bytes take one Route, chosen once: they are held as received
// until the analyser has first run, and then either all go through the transformers or none do.
#pragma once

#include <optional>
#include <string>

#include "engine/stream_kind.h"
#include "pipeline/detectors/extendable_detector.h"
#include "pipeline/detectors/message_detector.h"
#include "pipeline/strategies/accepted_content_types.h"
#include "pipeline/strategies/length_writer.h"
#include "pipeline/strategies/received_message.h"
#include "pipeline/strategies/strategy.h"
#include "pipeline/transformers/charset_transformer.h"
#include "script/script_state.h"

namespace qel {

class ExtendableStrategy : public QELAnalysisStrategy {
 public:
  void beginPage(const char* url) override;

 protected:
  ExtendableStrategy(const SessionContext& session, const char* name,
                     AcceptedContentTypes acceptedTypes);

  // A subclass's constructor adds the two scripted components, with or without a state to share.
  // Without `scripts` there is no shared state.
  lua_State* shareScriptState(const ScriptLookup* scripts);
  void addScripted(QEL_StorageType type, lua_State* shared, std::unique_ptr<QELAnalyser> analyser);

  // The most bytes that the main detector script is given to name a page type.
  virtual unsigned contentLimit() const { return 8192; }

  // Sets the subclass's own parameters before each run of the analyser.
  virtual void configureAnalyser() {}

  QEL_ERROR contentAnalysis(std::string_view data, ChunkPhase phase);

  // Every chunk is first admitted, and then goes on once: as it is with passOn, or rewritten.
  bool admit(std::string_view data, ChunkPhase phase);
  QEL_ERROR passOn(QEL_ERROR code, std::string_view data, ChunkPhase phase);

  void detectStreamKind(std::string_view firstChunk);
  void prepareForRequest(QELDetector& detector);

  // Hands the assign threshold to the analyser and runs its URL script.
  QEL_ERROR environmentalAnalysis(std::string_view url);

  QELAnalyser& analyser() { return *analyser_; }

  enum class Route { kHeld, kAsReceived, kRewritten };

  // All that the strategy itself knows of a page. Each page starts with a new one.
  struct Page {
    std::string url;
    StreamKind streamKind;
    ReceivedMessage received;
    bool awaitsHeader = false;
    MessageHead head;
    std::optional<std::string> charset;  // once it is settled, and the content type accepted
    bool skipAll = false;                // chunks are passed on without analysis
    Route route = Route::kHeld;
    bool rewrittenToEnd = false;  // a request's whole body has gone through, ahead of the last call
    LengthWriter lengthWriter;
  };

  Page page_;
  MessageDetector& httpDetector_;

 private:
  QEL_ERROR urlAnalysis();
  bool firstChunk(std::string_view data);
  QEL_ERROR analyseChunk(std::string_view data, std::string_view unseen, ChunkPhase phase);
  QEL_ERROR analyseText(std::string_view data, std::string_view text, ChunkPhase phase);
  MessageDetector& streamDetector();
  QEL_ERROR runDetector(std::string_view data, ChunkPhase phase);
  QEL_ERROR adoptFindings(MessageDetector& detector, bool last);
  QEL_ERROR charsetIn(std::string_view data, std::string_view& text, ChunkPhase phase);
  QEL_ERROR runExtendableDetector(std::string_view text, ChunkPhase phase);
  bool prepareAnalyser(const std::string& pageType);
  QEL_ERROR runAnalyser(std::string_view text, ChunkPhase phase);

  bool hasWholeRequest();
  void chooseRoute(Route route);
  QEL_ERROR holdBack(QEL_ERROR code, std::string_view data, ChunkPhase phase);
  QEL_ERROR rewrite(QEL_ERROR analysed, std::string_view text, ChunkPhase phase);
  QEL_ERROR substitute(std::string_view text, std::string_view& out, bool flushAll);
  std::string_view charsetOut(std::string_view text, bool last);
  DeclaredLength declaredLength() const;
  QEL_ERROR finishChunk(QEL_ERROR code, std::string_view bytes, ChunkPhase phase);
  void forgetPage();
  void resetPipeline();

  const AcceptedContentTypes acceptedTypes_;
  MessageDetector& methodsDetector_;
  CharsetTransformer& charsetIn_;
  QELTransformer& substitution_;
  CharsetTransformer& charsetOut_;
  ExtendableDetector* pageDetector_ = nullptr;
  QELAnalyser* analyser_ = nullptr;
  bool componentsInUse_ = false;  // they have seen something since their last reset

  PropertyRecords records_;  // of the current chunk; scripts keep its address
  LogHolder logHolder_;
  ScriptState sharedState_;  // last, so that it closes while all that scripts reach is there
};

}  // namespace qel
