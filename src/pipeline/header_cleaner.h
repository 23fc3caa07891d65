#pragma once

#include <qelengine/qelengine.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/logger.h"
#include "pipeline/header_end.h"

namespace qel {

// A filter on the way to the host's data callback.
class HttpFilter {
 public:
  virtual ~HttpFilter() = default;

  // `out` lives until the next call, or as long as `in`, whichever is shorter.
  virtual QEL_ERROR process(std::string_view in, std::string_view& out, bool last) = 0;
};

// Removes the header block of one message. A stream without one comes out whole at its end.
class HeaderCleaner final : public HttpFilter {
 public:
  explicit HeaderCleaner(Logger log) : log_(log) {}

  // QEL_NEED_MORE until the body has started. QEL_NO_MEMORY when it cannot hold the chunk, which
  // then stays out of it.
  QEL_ERROR process(std::string_view in, std::string_view& out, bool last) override;

  // Ready for the next message.
  void reset();

 private:
  std::optional<size_t> findBody(std::string_view in);

  Logger log_;
  HeaderEnd headerEnd_;
  size_t headerSize_ = 0;
  std::string held_;
  bool started_ = false;
};

}  // namespace qel
