#include "storage/script_base.h"

#include <optional>
#include <utility>

#include "storage/little_endian.h"

namespace qel {
namespace {

constexpr size_t kLengthOffset = 0;
constexpr size_t kLastFlagOffset = 4;  // the field has four bytes, but only this one counts
constexpr size_t kRecordHeaderSize = 8;

struct ChunkRecord {
  std::string_view text;
  bool last;
};

std::optional<ChunkRecord> takeRecord(std::string_view& content) {
  if (content.size() < kRecordHeaderSize) return {};
  const size_t length = uint32At(content, kLengthOffset);
  if (length > content.size() - kRecordHeaderSize) return {};
  const ChunkRecord record = {content.substr(kRecordHeaderSize, length),
                              content[kLastFlagOffset] != 0};
  content.remove_prefix(kRecordHeaderSize + length);
  return record;
}

}  // namespace

bool readScriptBase(std::string_view content, std::string& pending,
                    std::vector<std::string>& sources) {
  if (content.size() < kRecordHeaderSize) return false;

  // Held apart, so that no failure leaves half a script waiting for its end.
  std::string script = std::exchange(pending, {});
  const size_t sourcesBefore = sources.size();
  while (!content.empty()) {
    const std::optional<ChunkRecord> record = takeRecord(content);
    if (!record) {
      sources.resize(sourcesBefore);
      return false;
    }
    script.append(record->text);
    if (record->last) sources.push_back(std::exchange(script, {}));
  }
  pending = std::move(script);
  return true;
}

}  // namespace qel
