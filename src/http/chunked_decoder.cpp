#include "http/chunked_decoder.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/ascii.h"
#include "http/front.h"

namespace qel {
namespace {

constexpr int kMostSizeDigits = 16;
constexpr uint64_t kLargestChunk = std::numeric_limits<uint32_t>::max();

std::optional<unsigned> hexDigitValue(char c) {
  if (isAsciiDigit(c)) return c - '0';
  const char letter = toAsciiLower(c);
  if (letter >= 'a' && letter <= 'f') return letter - 'a' + 10;
  return std::nullopt;
}

}  // namespace

QEL_ERROR ChunkedDecoder::decodeChunks(std::string_view raw, bool trailerAnnounced,
                                       ByteBuffer& out) {
  Step result = Step::kOk;
  while (result == Step::kOk && !raw.empty()) result = step(raw, trailerAnnounced, out);
  return result == Step::kOk || result == Step::kFinished ? QEL_OK : QEL_FAILED;
}

ChunkedDecoder::Step ChunkedDecoder::step(std::string_view& raw, bool trailerAnnounced,
                                          ByteBuffer& out) {
  switch (m_chunk_state) {
    case State::kSizeDigits: return readSizeDigit(raw);
    case State::kExtension: return waitFor('\r', raw, State::kSizeLineEnd);
    case State::kSizeLineEnd: return waitFor('\n', raw, afterSizeLine(trailerAnnounced));
    case State::kData: return readData(raw, out);
    case State::kDataCr: return expect('\r', raw, State::kDataLf);
    case State::kDataLf: return expect('\n', raw, State::kSizeDigits);
    case State::kEndCr: return expect('\r', raw, State::kEndLf);
    case State::kEndLf: return readEndLf(raw);
    case State::kTrailerStart: return startTrailerLine(raw);
    case State::kTrailerLine: return waitFor('\r', raw, State::kTrailerLf);
    case State::kTrailerLf: return expect('\n', raw, State::kTrailerStart);
  }
  return Step::kBadFraming;
}

ChunkedDecoder::Step ChunkedDecoder::readSizeDigit(std::string_view& raw) {
  const auto digit = hexDigitValue(raw.front());
  if (!digit) {
    if (m_digit_count == 0) return Step::kNoDigit;
    m_digit_count = 0;
    m_chunk_state = State::kExtension;
    return Step::kOk;
  }
  if (m_digit_count == kMostSizeDigits) return Step::kTooManyDigits;
  ++m_digit_count;
  const uint64_t size = uint64_t{m_chunk_left} << 4 | *digit;
  m_chunk_left = static_cast<uint32_t>(std::min(size, kLargestChunk));
  raw.remove_prefix(1);
  return Step::kOk;
}

ChunkedDecoder::State ChunkedDecoder::afterSizeLine(bool trailerAnnounced) const {
  if (m_chunk_left > 0) return State::kData;
  return trailerAnnounced ? State::kTrailerStart : State::kEndCr;
}

ChunkedDecoder::Step ChunkedDecoder::readData(std::string_view& raw, ByteBuffer& out) {
  const std::string_view data = takeFront(raw, m_chunk_left);
  out.append(data);
  m_chunk_left -= static_cast<uint32_t>(data.size());
  if (m_chunk_left == 0) m_chunk_state = State::kDataCr;
  return Step::kOk;
}

// There is no state after this one, so nothing that follows the body is ever taken for data.
ChunkedDecoder::Step ChunkedDecoder::readEndLf(std::string_view raw) {
  return raw.front() == '\n' ? Step::kFinished : Step::kBadFraming;
}

ChunkedDecoder::Step ChunkedDecoder::startTrailerLine(std::string_view raw) {
  m_chunk_state = raw.front() == '\r' ? State::kEndCr : State::kTrailerLine;
  return Step::kOk;
}

ChunkedDecoder::Step ChunkedDecoder::waitFor(char last, std::string_view& raw, State next) {
  if (skipPast(last, raw)) m_chunk_state = next;
  return Step::kOk;
}

ChunkedDecoder::Step ChunkedDecoder::expect(char wanted, std::string_view& raw, State next) {
  if (raw.front() != wanted) return Step::kBadFraming;
  raw.remove_prefix(1);
  m_chunk_state = next;
  return Step::kOk;
}

}  // namespace qel
