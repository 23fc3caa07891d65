#pragma once

#include <string>
#include <string_view>

#include "engine/logger.h"

namespace qel {

// Puts the URL of a GET or POST request together from its request line and its Host field.
class RequestUrl {
 public:
  // Takes the header's lines in order. `owner` opens the log lines.
  void readLine(std::string_view line, Logger log, const char* owner);

  // Whether a further line could still give the URL.
  bool searching() const { return searching_; }

  // Empty unless found.
  const std::string& url() const { return url_; }

 private:
  void readRequestLine(std::string_view line);
  void joinWithHost(std::string_view host, Logger log, const char* owner);

  bool searching_ = true;
  std::string path_;
  std::string url_;
};

}  // namespace qel
