#include "pipeline/transformers/substitution_transformer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/buffers.h"
#include "engine/stream_kind.h"

namespace qel {
namespace {

struct SubstitutionEntry {
  std::string_view text;
  size_t end;
};

// By where each replacement begins. Of two that begin together the first gives the text, and the
// longer the end.
std::map<size_t, SubstitutionEntry> buildSubstitutionMap(const PropertyRecords& records,
                                                         size_t flushedSize) {
  std::map<size_t, SubstitutionEntry> entries;
  for (const PropertyRecord& record : records) {
    const auto* text = record.value.get<std::string>();
    if (!record.changed || !text || record.begin < 0 || record.begin >= record.end) continue;
    const auto end = static_cast<size_t>(record.end);
    if (end > flushedSize) continue;
    auto& entry = entries.try_emplace(record.begin, SubstitutionEntry{*text, end}).first->second;
    entry.end = std::max(entry.end, end);
  }
  return entries;
}

}  // namespace

QEL_ERROR SubstitutionTransformer::transform(std::string_view chunk, std::string_view& out) {
  buffer_.erase(0, std::exchange(flushed_, 0));
  const size_t length = std::exchange(flushLength_, 0);
  const bool flushes = flush_ && buffer_.size() + chunk.size() >= length;

  // A script that keeps up with the page costs no copy.
  std::string_view flushed = chunk;
  if (!flushes || !buffer_.empty() || length != chunk.size()) {
    buffer_ += chunk;
    if (!flushes) return QEL_NOT_APPLICABLE;
    flushed = std::string_view(buffer_).substr(0, length);
    flushed_ = length;
  }
  flush_ = false;
  const bool rewritable = isResponse(streamKind_) || streamKind_ == kStreamPostRequest;
  out = rewritable ? applySubstitutions(flushed) : flushed;
  return QEL_OK;
}

QEL_ERROR SubstitutionTransformer::finish(std::string_view chunk, std::string_view& out) {
  flush_ = true;
  flushLength_ = buffer_.size() - flushed_ + chunk.size();
  return transform(chunk, out);
}

// A replacement that overlaps the one before it adds no text, but its span goes all the same.
std::string_view SubstitutionTransformer::applySubstitutions(std::string_view flushed) {
  const PropertyRecords records = std::exchange(substitutions_, {});
  const auto entries = buildSubstitutionMap(records, flushed.size());
  if (entries.empty()) return flushed;

  substituted_.clear();
  size_t position = 0;
  for (const auto& [begin, entry] : entries) {
    if (begin >= position) substituted_.append(flushed, position, begin - position) += entry.text;
    position = std::max(position, entry.end);
  }
  return substituted_.append(flushed, position);
}

QEL_ERROR SubstitutionTransformer::reset() {
  release(buffer_);
  flushed_ = 0;
  release(substituted_);
  streamKind_.clear();
  substitutions_.clear();
  flush_ = false;
  flushLength_ = 0;
  return QEL_OK;
}

QEL_ERROR SubstitutionTransformer::setParam(const ParamRecord& record) {
  switch (record.id) {
    case PARAM_STREAM_KIND: streamKind_ = record.text; return QEL_OK;
    case PARAM_SUBSTITUTIONS: substitutions_ = record.list; return QEL_OK;
    case PARAM_FLUSH:
      flush_ = record.flag;
      flushLength_ = static_cast<uint32_t>(record.number);
      return QEL_OK;
    default: return QEL_BAD_ARGUMENT;
  }
}

}  // namespace qel
