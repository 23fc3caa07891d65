#pragma once

namespace qel {

// Where in a page a call stands. Scripts see these numbers.
enum ChunkPhase {
  CHUNK_URL_ONLY = 0,
  CHUNK_FIRST = 2,
  CHUNK_NEXT = 3,
  CHUNK_LAST = 4,
};

}  // namespace qel
