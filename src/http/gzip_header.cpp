#include "http/gzip_header.h"

#include "http/front.h"

namespace qel {
namespace {

constexpr std::string_view kMagicAndMethod = "\x1f\x8b\x08";
constexpr size_t kFlagsAt = 3;
constexpr size_t kFixedSize = 10;
constexpr size_t kExtraLengthSize = 2;
constexpr size_t kChecksumSize = 2;

constexpr uint8_t kHasChecksum = 0x02;
constexpr uint8_t kHasExtra = 0x04;
constexpr uint8_t kHasName = 0x08;
constexpr uint8_t kHasComment = 0x10;
constexpr uint8_t kReservedFlags = 0xe0;

// Fills `field` from `data`, and answers whether it has reached its size.
bool collect(std::string& field, size_t size, std::string_view& data) {
  field.append(takeFront(data, size - field.size()));
  return field.size() == size;
}

}  // namespace

GzipHeader::Result GzipHeader::parseGzipHeader(std::string_view& data) {
  if (!collect(fixed_, kFixedSize, data)) return Result::kNeedMore;
  const auto flags = static_cast<uint8_t>(fixed_[kFlagsAt]);
  if (!fixed_.starts_with(kMagicAndMethod) || (flags & kReservedFlags)) return Result::kNotGzip;

  if ((flags & kHasExtra) && !skipExtra(data)) return Result::kNeedMore;
  if ((flags & kHasName) && !skipText(kHasName, data)) return Result::kNeedMore;
  if ((flags & kHasComment) && !skipText(kHasComment, data)) return Result::kNeedMore;
  if ((flags & kHasChecksum) && !collect(checksum_, kChecksumSize, data)) return Result::kNeedMore;
  return Result::kComplete;
}

bool GzipHeader::skipExtra(std::string_view& data) {
  if (!collect(extraLength_, kExtraLengthSize, data)) return false;
  const size_t length = littleEndian16(extraLength_);
  extraSkipped_ += takeFront(data, length - extraSkipped_).size();
  return extraSkipped_ == length;
}

bool GzipHeader::skipText(uint8_t flag, std::string_view& data) {
  if (!(textsSkipped_ & flag) && skipPast('\0', data)) textsSkipped_ |= flag;
  return textsSkipped_ & flag;
}

}  // namespace qel
