#pragma once

#include <qelengine/qelengine.h>

#include <cstdint>
#include <string_view>

#include "http/byte_buffer.h"

namespace qel {

// Removes the chunked transfer coding from a body that arrives in arbitrary pieces. It stores none
// of the framing, so extensions and trailers of any length cost no memory.
class ChunkedDecoder {
 public:
  // Appends the data in `raw` to `out`. Trailer lines are accepted only if the header announced
  // them. QEL_FAILED for damaged framing: the rest of `raw` is ignored, and the next call goes on
  // in the state that failed.
  QEL_ERROR decodeChunks(std::string_view raw, bool trailerAnnounced, ByteBuffer& out);

 private:
  enum class State {
    kSizeDigits,
    kExtension,
    kSizeLineEnd,
    kData,
    kDataCr,
    kDataLf,
    kEndCr,
    kEndLf,
    kTrailerStart,
    kTrailerLine,
    kTrailerLf,
  };
  enum class Step { kOk, kFinished, kTooManyDigits, kNoDigit, kBadFraming };

  // Each takes what belongs to its state from the front of `raw`, which is not empty.
  Step step(std::string_view& raw, bool trailerAnnounced, ByteBuffer& out);
  Step readSizeDigit(std::string_view& raw);
  Step readData(std::string_view& raw, ByteBuffer& out);
  static Step readEndLf(std::string_view raw);
  Step startTrailerLine(std::string_view raw);
  Step waitFor(char last, std::string_view& raw, State next);
  Step expect(char wanted, std::string_view& raw, State next);
  State afterSizeLine(bool trailerAnnounced) const;

  State m_chunk_state = State::kSizeDigits;
  int m_digit_count = 0;
  uint32_t m_chunk_left = 0;
};

}  // namespace qel
