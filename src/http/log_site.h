#pragma once

namespace qel {

// The numbers by which the log lines of the filter and its decoders name their occasion.
enum class LogSite {
  kContentLengthDropped = 362,
  kGzipHeaderBegun = 434,
  kGzipHeaderContinued = 475,
  kGzipHeaderOnly = 500,
  kResponseSkipped = 507,
  kRequestSkipped = 564,
  kHeaderNoMemory = 605,
  kNoHeaderOutput = 833,
  kPostLineOpen = 889,
  kPostHeaderNoMemory = 905,
  kPostRequest = 951,
  kPostChunkedResponse = 962,
  kPostNoResponse = 1030,
  kHoldNoMemory = 1373,
  kHeaderHeld = 1402,
  kHeaderResult = 1410,
  kOutputNoMemory = 1425,
  kBodyHeld = 1450,
  kOutputSize = 1496,
  kHeldSize = 1498,
  kPostChunkNoMemory = 1647,
  kPostBodyNoMemory = 1680,
};

}  // namespace qel
