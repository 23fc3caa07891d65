#include "pipeline/analysers/extendable_analyser.h"

#include <algorithm>
#include <utility>

#include "engine/buffers.h"
#include "engine/stream_kind.h"
#include "pipeline/find_storage.h"

namespace qel {
namespace {

// Makes spans count from `origin`. Those that begin before it lie in text that has gone.
void rebase(PropertyRecords& records, size_t origin) {
  if (origin == 0) return;
  std::erase_if(records, [&](const PropertyRecord& record) {
    return std::cmp_less(std::min(record.begin, record.end), origin);
  });
  for (PropertyRecord& record : records) {
    record.begin -= static_cast<int32_t>(origin);
    record.end -= static_cast<int32_t>(origin);
  }
}

}  // namespace

ExtendableAnalyser::ExtendableAnalyser(const SessionContext& session, QEL_StorageType type)
    : ZEnvContentAnalyser(session), scripts_(firstScripts(session.storages, type)) {}

QEL_ERROR ExtendableAnalyser::analyseScripted(std::string_view text, PropertyRecords& out,
                                              ChunkPhase phase) {
  flush_ = false;
  flushLength_ = 0;
  const QEL_ERROR result =
      takesWholeMessage() ? analyseWholeMessage(text, out, phase) : analyseStream(text, out, phase);
  if (result != QEL_OK) out.clear();  // what a script has marked before it failed
  return result == QEL_NEED_MORE ? QEL_OK : result;
}

// It is the input filter that makes an HTTP/1.0 response arrive in one piece.
bool ExtendableAnalyser::takesWholeMessage() const {
  return streamKind_ == kStreamPostRequest ||
         (streamKind_ == kStreamResponse10 && !retrieval_ && !session_.options.m_skip_input_filter);
}

QEL_ERROR ExtendableAnalyser::analyseStream(std::string_view text, PropertyRecords& out,
                                            ChunkPhase phase) {
  if (workDone_) {
    letGo(collected_.size() + text.size());
    release(collected_);
    return QEL_OK;
  }
  collected_ += text;
  if (const QEL_ERROR result = runScript(out, phase); result != QEL_OK) return result;

  if (const size_t consumed = chunkRunner().offset(); consumed != 0) {
    collected_.erase(0, consumed);
    letGo(consumed);
  }
  collectResults(out);
  return QEL_OK;
}

QEL_ERROR ExtendableAnalyser::analyseWholeMessage(std::string_view text, PropertyRecords& out,
                                                  ChunkPhase phase) {
  if (contentLength_ == 0) {
    log_.debug("%s : does not perform analysis data with zero content length.\n", name());
    letGo(text.size());
    return QEL_OK;
  }
  // What follows a whole message waits for the last call, or each chunk would cost all before it.
  const bool isSurplus = !collected_.empty() && phase != CHUNK_LAST;
  collected_ += text;
  if (isSurplus) return QEL_NEED_MORE;
  if (const QEL_ERROR result = runScript(out, phase); result != QEL_OK) return result;

  const size_t origin = std::exchange(released_, collected_.size());
  letGo(released_ - origin);
  collectResults(out);
  rebase(out, origin);
  return QEL_OK;
}

QEL_ERROR ExtendableAnalyser::runScript(PropertyRecords& out, ChunkPhase phase) {
  QEL_ERROR result = runChunkScript(collected_, out, phase);
  const int32_t offset = chunkRunner().offset();
  if (result == QEL_OK && (offset < 0 || std::cmp_greater(offset, collected_.size()))) {
    result = QEL_FAILED;
  }

  if (result == QEL_OK) {
    workDone_ = chunkRunner().isWorkDone();
    log_.debug("%s : script res is [%d] offset is [%d]\n", name(), result, offset);
  } else if (result == QEL_NEED_MORE) {
    log_.debug("%s : not enough data for scripted analysis\n", name());
  } else {
    log_.debug("%s : cannot perform scripted analysis, err code [%d]\n", name(), result);
  }
  return result;
}

void ExtendableAnalyser::letGo(size_t length) {
  flush_ = true;
  flushLength_ = length;
}

QEL_ERROR ExtendableAnalyser::reset() {
  scriptName_.clear();
  streamKind_.clear();
  contentLength_ = 0;
  retrieval_ = false;
  release(collected_);
  released_ = 0;
  flush_ = false;
  flushLength_ = 0;
  workDone_ = false;
  resetHook();
  return QEL_OK;
}

QEL_ERROR ExtendableAnalyser::setParam(const ParamRecord& record) {
  switch (record.id) {
    case PARAM_STREAM_KIND: streamKind_ = record.text; return QEL_OK;
    case PARAM_CONTENT_LENGTH: contentLength_ = record.number; return QEL_OK;
    case PARAM_RETRIEVAL: retrieval_ = record.flag; return QEL_OK;
    default: break;
  }
  if (!scripts_) return QEL_FAILED;
  return record.id == PARAM_SCRIPT_NAME ? loadChunkScript(record.text) : setParamHook(record);
}

// The first name holds for the whole page, even if its script does not load.
QEL_ERROR ExtendableAnalyser::loadChunkScript(const std::string& script) {
  if (!scriptName_.empty()) return QEL_OK;
  scriptName_ = script;
  return chunkRunner().load(scripts_, scriptName_);
}

QEL_ERROR ExtendableAnalyser::getParam(ParamRecord& record) {
  if (record.id != PARAM_FLUSH) return getParamHook(record);
  log_.debug("%s : flush [%d] length [%d]\n", name(), flush_, flushLength_);
  record.flag = flush_;
  record.number = static_cast<int>(flushLength_);
  return QEL_OK;
}

}  // namespace qel
