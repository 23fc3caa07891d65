#pragma once

#include <qelengine/qelengine.h>

#include <memory>
#include <span>
#include <string_view>

#include "http/http_filter.h"
#include "pipeline/session_context.h"
#include "pipeline/strategies/strategy.h"

namespace qel {

enum class SessionState {
  kUrl = 0,           // no content is expected
  kContentBegun = 1,  // but none has reached the strategy yet
  kFirstChunk = 2,    // has reached the strategy
  kNextChunk = 3,
  kLastChunk = 4,
};

}  // namespace qel

// Feeds one page at a time through the input filter to a strategy. The public header tells what
// the analysis calls answer; they need a started session, and empty data stands for none.
struct qel_session {
 public:
  qel_session(const qel_engine& engine, std::span<qel_db* const> handles);

  qel::Logger log() const { return engine_.m_log; }
  qel_options& options() { return options_; }
  bool started() const { return strategy_ != nullptr; }

  QEL_ERROR start(qel::HostCallbacks host);

  QEL_ERROR analyseComplete(const char* url);
  QEL_ERROR analyseUrl(const char* url);
  QEL_ERROR analyseFirst(const char* url, std::string_view data);
  QEL_ERROR analyseNext(std::string_view data);
  QEL_ERROR analyseLast(std::string_view data);
  QEL_ERROR analyseWhole(std::string_view data);

  QEL_ERROR transformFirst(const char* url, std::string_view data);
  QEL_ERROR transformNext(std::string_view data);
  QEL_ERROR transformLast(std::string_view data);
  QEL_ERROR transformWhole(const char* url, std::string_view data);

 private:
  struct FilterLines;

  void beginPage(const char* url);
  QEL_ERROR announce(const char* url, qel::AnalysisMode mode);
  bool expectsContent() const;
  bool hostForwardsPage() const;
  QEL_ERROR feed(const char* url, std::string_view data, qel::ChunkPhase phase,
                 const FilterLines& lines);
  QEL_ERROR filter(std::string_view data, std::string_view& out, const FilterLines& lines);
  QEL_ERROR filterToEnd(std::string_view data, std::string& out);
  QEL_ERROR analyseChunk(const char* url, std::string_view chunk, qel::ChunkPhase phase);

  const qel_engine& engine_;
  qel::StorageList storages_;
  qel_options options_;
  qel::HostCallbacks host_;
  std::unique_ptr<qel::QELAnalysisStrategy> strategy_;
  std::unique_ptr<qel::HttpFilterState> inputFilter_;  // from a page's first content to its last
  qel::SessionState state_ = qel::SessionState::kUrl;
  bool announced_ = false;  // a URL call has begun a page that a First call may continue
};

namespace qel {

// The bodies of QEL_CreateSession and QEL_StopSession.
QEL_ERROR createSession(const qel_engine& engine, std::span<qel_db* const> handles,
                        qel_session*& out);
void stopSession(qel_session* session);

}  // namespace qel
