#pragma once

#include <string_view>

#include "pipeline/param_record.h"

namespace qel {

// Rewrites a stream chunk by chunk. `out` views the transformer's own bytes or the chunk itself,
// and lives until the transformer is next fed or reset.
class QELTransformer : public Component {
 public:
  // Forgets the parameters too, so set them afterwards.
  QEL_ERROR init() { return reset(); }

  // QEL_OK with output, which may be empty; QEL_NOT_APPLICABLE when there is none to be had.
  virtual QEL_ERROR transform(std::string_view chunk, std::string_view& out) = 0;

  // Takes the last chunk, which may be empty, and hands out everything still held.
  virtual QEL_ERROR finish(std::string_view chunk, std::string_view& out) = 0;

  QEL_ERROR feed(std::string_view chunk, std::string_view& out, bool last) {
    return last ? finish(chunk, out) : transform(chunk, out);
  }
};

}  // namespace qel
