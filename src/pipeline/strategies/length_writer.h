#pragma once

#include <string>
#include <string_view>

#include "pipeline/strategies/received_message.h"

namespace qel {

// How far a message's Content-Length can be trusted once the message has been through the library.
enum class DeclaredLength {
  kHolds,      // or there is none, and none is needed
  kUndecided,  // the rest of the header block will tell
  kMayChange,  // the body is being rewritten
  kStale,      // the body was de-chunked or inflated, so the length is wrong or missing
};

// The last step before the post-filter: makes Content-Length count the body bytes that go out.
// That is known only at the end, so a message whose length is in doubt is held until then.
class LengthWriter {
 public:
  // Answers what may go on now, which lives until the next call.
  std::string_view feed(std::string_view bytes, DeclaredLength length,
                        const ReceivedMessage& received, bool messageEnds);

 private:
  std::string held_;
  bool done_ = false;
};

}  // namespace qel
