/*
 * Carries a page from the host's calls to the strategy. A page opens with a URL or with first
 * data, goes on with next chunks and closes with the last, and state_ decides which of these calls
 * are accepted. Data passes the input filter, unless the options skip it, and reaches the strategy
 * through analyseChunk. The transform calls run the same analysis after startTransforming, but can
 * answer QEL_SKIP early for a page the strategy has skipped. start has to come before them all,
 * since it creates strategy_.
 */
#include "pipeline/session.h"

#include <new>
#include <optional>
#include <utility>

#include "pipeline/strategies/strategy_factory.h"
#include "storage/db_handle.h"

using namespace qel;

using FilteredLine = LogFormat<LogNumber, LogNumber, LogNumber>;

// The log lines of the input filter, which name the call.
struct qel_session::FilterLines {
  LogFormat<LogNumber> failed;
  // When this is empty, only failures are logged.
  std::optional<FilteredLine> filtered;
};

QEL_ERROR qel::createSession(const qel_engine& engine, std::span<qel_db* const> handles,
                             qel_session*& out) {
  engine.m_log.info("Opening session...\n");
  try {
    // When this throws, `out` keeps its old value.
    out = new qel_session(engine, handles);
    return QEL_OK;
  } catch (const std::bad_alloc&) {
    engine.m_log.critical("Failed to open session\n");
    return QEL_NO_MEMORY;
  }
}

void qel::stopSession(qel_session* session) {
  // Taken before the delete, because the last log line is written when the session is gone.
  const Logger log = session->log();
  log.info("Closing session...\n");
  delete session;
  log.info("Session closed\n");
}

qel_session::qel_session(const qel_engine& engine, std::span<qel_db* const> handles)
    : engine_(engine), options_(engine.m_options) {
  for (const qel_db* handle : handles) {
    // These are plain pointers that keep nothing alive, so the storages have to outlive the
    // session. Handles without a storage are passed over.
    if (handle->storage) storages_.push_back(handle->storage.get());
  }
}

QEL_ERROR qel_session::start(HostCallbacks host) {
  if (started()) return QEL_NOT_APPLICABLE;
  log().info("Starting session...\n");
  strategy_ = createStrategy({engine_, storages_, options_, host});
  host_ = host;
  log().info("Session started\n");
  return strategy_->start();
}

QEL_ERROR qel_session::analyseComplete(const char* url) {
  log().info("Arrived URL '%s' for analysis..\n", url);
  const QEL_ERROR result = announce(
      url, options_.m_internal_retriever ? AnalysisMode::kRetrieval : AnalysisMode::kUrlOnly);
  log().info("Analysis for URL '%s' completed\n", url);
  return result;
}

QEL_ERROR qel_session::analyseUrl(const char* url) { return announce(url, AnalysisMode::kUrlOnly); }

QEL_ERROR qel_session::analyseFirst(const char* url, std::string_view data) {
  static constexpr FilterLines kLines = {
      "Failed to filter first data block with code %d\n",
      FilteredLine("Filtered first data block with code %d, size was [%d], becomes [%d]\n")};

  // After analyseUrl the page is already open, and data without a URL belongs to it. Beginning
  // again would lose that URL.
  if (!url && !announced_) beginPage(nullptr);
  const QEL_ERROR verdict = url ? analyseUrl(url) : QEL_NEED_MORE;
  // The announcement serves one call; the next one without a URL begins a new page.
  announced_ = false;
  // The URL alone has settled the page, so the data is not analysed. state_ stays at kUrl, and
  // analyseNext will refuse further data.
  if (!data.empty() && (verdict == QEL_OK || verdict == QEL_SKIP)) return verdict;

  if (data.empty()) {
    // No data yet, but the page is now open for analyseNext and analyseLast.
    state_ = SessionState::kContentBegun;
    return verdict == QEL_SKIP ? QEL_SKIP : QEL_OK;
  }
  return feed(url, data, CHUNK_FIRST, kLines);
}

QEL_ERROR qel_session::analyseNext(std::string_view data) {
  static constexpr FilterLines kLines = {
      "Failed to filter next data block with code %d\n",
      FilteredLine("Filtered next data block with code %d, size was [%d], becomes [%d]\n")};

  if (data.empty()) return QEL_OK;
  if (!expectsContent()) return QEL_NOT_APPLICABLE;
  // Still kContentBegun means that the strategy has seen no chunk, because the first was empty or
  // the filter held it all back.
  const bool isFirst = state_ == SessionState::kContentBegun;
  return feed(nullptr, data, isFirst ? CHUNK_FIRST : CHUNK_NEXT, kLines);
}

QEL_ERROR qel_session::analyseLast(std::string_view data) {
  if (!expectsContent()) return QEL_NOT_APPLICABLE;

  const SessionState begun = state_;
  std::string filtered;
  std::string_view rest = data;
  if (options_.m_skip_input_filter) {
    log().debug("Process last data block without filtering\n");
  } else {
    // A failure leaves state_ and the filter as they are. `filtered` is a copy, so `rest` outlives
    // the reset of the filter below.
    if (const QEL_ERROR result = filterToEnd(data, filtered); result != QEL_OK) return result;
    rest = filtered;
  }
  inputFilter_.reset();

  // A strategy learns what kind of stream it has from a first chunk, so every page gets one.
  if (state_ == SessionState::kContentBegun) {
    // All the remaining data goes into this first chunk, which leaves the last one empty.
    analyseChunk(nullptr, std::exchange(rest, {}), CHUNK_FIRST);
  }
  const QEL_ERROR result = analyseChunk(nullptr, rest, CHUNK_LAST);
  // A last chunk that the strategy did not take leaves the page open.
  if (state_ != SessionState::kLastChunk) state_ = begun;
  // With no data to answer for, the strategy's result is dropped, so analyseWhole gets QEL_OK here
  // unless the state or the filter refuses.
  return data.empty() ? QEL_OK : result;
}

QEL_ERROR qel_session::analyseWhole(std::string_view data) {
  const QEL_ERROR first = analyseFirst(nullptr, data);
  return first == QEL_OK ? analyseLast({}) : first;
}

QEL_ERROR qel_session::transformFirst(const char* url, std::string_view data) {
  strategy_->startTransforming();
  // The page was skipped on its URL alone. Clearing announced_ makes the next call without a URL
  // begin a new page.
  if (!url && announced_ && hostForwardsPage()) {
    announced_ = false;
    return QEL_SKIP;
  }
  return analyseFirst(url, data);
}

QEL_ERROR qel_session::transformNext(std::string_view data) {
  if (hostForwardsPage()) return QEL_SKIP;
  strategy_->startTransforming();
  return analyseNext(data);
}

QEL_ERROR qel_session::transformLast(std::string_view data) {
  if (hostForwardsPage()) return QEL_SKIP;
  strategy_->startTransforming();
  return analyseLast(data);
}

QEL_ERROR qel_session::transformWhole(const char* url, std::string_view data) {
  const QEL_ERROR first = transformFirst(url, data);
  // Runs even when the first step did not return QEL_OK, unlike in analyseWhole. The first answer
  // that is not QEL_OK wins, so a QEL_SKIP is not hidden by what the last step says.
  const QEL_ERROR last = transformLast({});
  return first != QEL_OK ? first : last;
}

void qel_session::beginPage(const char* url) {
  state_ = SessionState::kUrl;
  announced_ = false;
  // What the filter still holds of the previous page must not run into this one.
  inputFilter_.reset();
  strategy_->beginPage(url);
}

QEL_ERROR qel_session::announce(const char* url, AnalysisMode mode) {
  beginPage(url);
  const QEL_ERROR result = strategy_->analyse(url, mode, {}, CHUNK_URL_ONLY);
  // Set only after the analysis, so a URL whose analysis throws does not count as announced.
  announced_ = true;
  return result;
}

bool qel_session::expectsContent() const {
  // kUrl also stands for a page that an exception closed in analyseChunk.
  return state_ != SessionState::kUrl && state_ != SessionState::kLastChunk;
}

bool qel_session::hostForwardsPage() const { return strategy_->skipped() && host_.data; }

// Takes any chunk but the last. One that the filter refuses leaves the page as it was.
QEL_ERROR qel_session::feed(const char* url, std::string_view data, ChunkPhase phase,
                            const FilterLines& lines) {
  std::string_view chunk = data;
  QEL_ERROR result = QEL_OK;
  if (!options_.m_skip_input_filter) {
    result = filter(data, chunk, lines);
    if (!isFilterSuccess(result)) return result;
  }
  // If the filter gives out nothing, the state stays here, and analyseNext sends its data as
  // CHUNK_FIRST.
  if (phase == CHUNK_FIRST) state_ = SessionState::kContentBegun;
  if (!chunk.empty()) result = analyseChunk(url, chunk, phase);
  // Wanting more is normal between chunks, so the caller sees it as success.
  return result == QEL_NEED_MORE ? QEL_OK : result;
}

QEL_ERROR qel_session::filter(std::string_view data, std::string_view& out,
                              const FilterLines& lines) {
  // beginPage and analyseLast drop the filter, so the first data of a page makes a new one.
  if (!inputFilter_) inputFilter_ = HttpFilterInit(log());
  if (!inputFilter_) return QEL_NO_MEMORY;

  const QEL_ERROR result = HttpFilterProcess(*inputFilter_, data, out);
  // Told before analyseChunk hands over the filtered bytes.
  strategy_->setDecodedBody(inputFilter_->decodesBody());
  if (!isFilterSuccess(result)) {
    log().debug(lines.failed, result);
  } else if (lines.filtered) {
    log().debug(*lines.filtered, result, data.size(), out.size());
  }
  return result;
}

// Filters the last chunk and then takes out whatever the filter still holds.
QEL_ERROR qel_session::filterToEnd(std::string_view data, std::string& out) {
  static constexpr FilterLines kLines = {
      "Failed to filter last data block with code %d\n",
      FilteredLine("Filtered last data block with code %d, size was [%d], becomes [%d]\n")};

  static constexpr FilterLines kFailureOnly = {kLines.failed, std::nullopt};

  const bool begun = state_ != SessionState::kContentBegun;
  if (begun) log().debug("Last chunk: size %d\n", data.size());
  std::string_view piece;
  QEL_ERROR result = filter(data, piece, begun ? kLines : kFailureOnly);
  // Empty input asks the filter for what it still holds. When `data` is empty, the call above has
  // already done that.
  if (isFilterSuccess(result) && !data.empty()) {
    // Copied now, because the next call may overwrite what `piece` views.
    out = piece;
    result = filter({}, piece, kFailureOnly);
  }
  out += piece;
  return isFilterSuccess(result) ? QEL_OK : result;
}

QEL_ERROR qel_session::analyseChunk(const char* url, std::string_view chunk, ChunkPhase phase) {
  // An exception may have cost the page some of its bytes, so it leaves the page closed.
  const SessionState before = std::exchange(state_, SessionState::kUrl);
  const QEL_ERROR result = strategy_->analyse(url, AnalysisMode::kContent, chunk, phase);
  // A first chunk begins the page whatever the answer; a later one moves it on if it was taken.
  const bool taken = phase == CHUNK_FIRST || result == QEL_OK || result == QEL_SKIP;
  // A last chunk answered with QEL_NEED_MORE restores the earlier state, so the page still accepts
  // data.
  state_ = !taken                 ? before
           : phase == CHUNK_FIRST ? SessionState::kFirstChunk
           : phase == CHUNK_NEXT  ? SessionState::kNextChunk
                                  : SessionState::kLastChunk;
  return result;
}
