#pragma once

#include <string_view>

#include "engine/category_score.h"
#include "engine/chunk_phase.h"
#include "pipeline/param_record.h"
#include "pipeline/session_context.h"

namespace qel {

enum AnalyserKind { ANALYSER_ENV = 0, ANALYSER_CONTENT = 1, ANALYSER_ENV_CONTENT = 2 };

// Turns what databases and scripts find in a URL or a page into scores, reports and substitutions.
// An analyser answers QEL_NOT_IMPLEMENTED to the operations that are not its own.
class QELAnalyser : public Component {
 public:
  explicit QELAnalyser(const SessionContext& session)
      : session_(session), log_(session.engine.m_log) {}

  virtual AnalyserKind kind() const = 0;

  // Called at the first chunk of a message.
  QEL_ERROR restart() { return reset(); }
  QEL_ERROR reset() override { return QEL_OK; }

  // Drops what has been found and not yet reported, so that the next reset reports nothing.
  virtual void dropFindings() {}

  virtual QEL_ERROR lookupUrl(const char* /*url*/) { return QEL_NOT_IMPLEMENTED; }

  // These add to the caller's scores.
  virtual QEL_ERROR analyseUrl(const char* /*url*/, CategoryScores&) { return QEL_NOT_IMPLEMENTED; }
  virtual QEL_ERROR analyseData(std::string_view /*text*/, CategoryScores&) {
    return QEL_NOT_IMPLEMENTED;
  }

  // These run scripts and report to the host themselves.
  virtual QEL_ERROR analyseEnvironment(std::string_view /*url*/) { return QEL_NOT_IMPLEMENTED; }
  virtual QEL_ERROR analyseScripted(std::string_view /*text*/, PropertyRecords& /*out*/,
                                    ChunkPhase) {
    return QEL_NOT_IMPLEMENTED;
  }

  // A self-check: compares what the analyser extracts from a text with what the caller expects.
  // `letters` names the arguments that follow. Answers 0 when they agree.
  virtual int results(const char* /*letters*/, ...) { return 0; }

 protected:
  const SessionContext session_;
  const Logger log_;
};

class ZEnvAnalyser : public QELAnalyser {
 public:
  using QELAnalyser::QELAnalyser;
  AnalyserKind kind() const final { return ANALYSER_ENV; }
  const char* name() const override { return "environment analyser"; }
};

class ZContentAnalyser : public QELAnalyser {
 public:
  using QELAnalyser::QELAnalyser;
  AnalyserKind kind() const final { return ANALYSER_CONTENT; }
  const char* name() const override { return "content analyser"; }
};

class ZEnvContentAnalyser : public QELAnalyser {
 public:
  using QELAnalyser::QELAnalyser;
  AnalyserKind kind() const final { return ANALYSER_ENV_CONTENT; }
  const char* name() const override { return "environmental-content analyser"; }
};

}  // namespace qel
