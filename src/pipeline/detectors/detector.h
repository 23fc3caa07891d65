#pragma once

#include <string>
#include <string_view>

#include "engine/logger.h"
#include "pipeline/param_record.h"

namespace qel {

// Looks at the start of a stream and settles facts about it, which are then read as parameters.
// A detector keeps the bytes that it needs for this until the strategy takes them back.
class QELDetector : public Component {
 public:
  explicit QELDetector(Logger log) : log_(log) {}

  // Forgets the parameters too, so set them afterwards.
  QEL_ERROR init() { return reset(); }

  // QEL_OK once decided, QEL_NEED_MORE until then.
  virtual QEL_ERROR process(std::string_view chunk) = 0;

  // Takes the last chunk, which may be empty, and decides with what there is.
  virtual QEL_ERROR finish(std::string_view chunk) = 0;

  // Hands over the bytes collected so far and drops them. Empty when there are none.
  virtual std::string getCollected() = 0;

 protected:
  Logger log_;
};

}  // namespace qel
