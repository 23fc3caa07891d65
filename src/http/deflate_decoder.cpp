// Nothing says whether a deflate body has its zlib wrapper, so it is tried as a zlib stream, and
// read again as a raw one if that fails at the start.
//
// Five bytes nearly always settle it. A raw stream can pass for a zlib header only if it opens with
// a stored block, and then its second to fifth bytes are a length and its complement. If they are,
// both readings stay possible, and the trial goes on, with its output kept back, until the zlib
// stream fails, ends, or has outlasted any stored block.
#include "http/content_decoder.h"
#include "http/front.h"

namespace qel {
namespace {

constexpr size_t kLengthAt = 1;
constexpr size_t kComplementAt = 3;
constexpr size_t kStoredHeaderSize = 5;
constexpr size_t kLargestStoredBlock = 0xffff;
constexpr size_t kLongestTrial = kStoredHeaderSize + kLargestStoredBlock;

bool mayBeRaw(std::string_view start) {
  if (start.size() < kStoredHeaderSize) return true;
  const auto complement = static_cast<uint16_t>(~littleEndian16(start.substr(kLengthAt)));
  return littleEndian16(start.substr(kComplementAt)) == complement && start.size() < kLongestTrial;
}

}  // namespace

QEL_ERROR DeflateDecoder::decode(std::string_view data, ByteBuffer& out) {
  const size_t sizeBefore = out.size();
  auto result = Inflater::Result::kNeedMore;
  while (result == Inflater::Result::kNeedMore && !data.empty()) {
    result = settled_ ? m_inflater.inflateBody(data, out) : tryAsZlib(data, out);
  }
  if (result == Inflater::Result::kFailed) return logInflateError(m_inflater.message());
  return result == Inflater::Result::kEnded && out.size() == sizeBefore ? QEL_NEED_MORE : QEL_OK;
}

// Takes bytes only up to the next point of decision, which is thus the same for every split.
Inflater::Result DeflateDecoder::tryAsZlib(std::string_view& data, ByteBuffer& out) {
  const size_t limit = start_.size() < kStoredHeaderSize ? kStoredHeaderSize : kLongestTrial;
  std::string_view piece = takeFront(data, limit - start_.size());
  start_.append(piece);
  const Inflater::Result result = m_inflater.inflateBody(piece, trialOutput_);

  if (result == Inflater::Result::kFailed) {
    settled_ = true;
    m_inflater.restart(Inflater::Format::kRaw);
    std::string_view again = start_;
    return m_inflater.inflateBody(again, out);
  }
  settled_ = result == Inflater::Result::kEnded || !mayBeRaw(start_);
  if (settled_) out.append(trialOutput_.take());
  return result;
}

}  // namespace qel
