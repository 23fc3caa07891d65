/*
 * Builds a request's URL from its header lines. The request line gives either the whole URL or a
 * path, which waits in path_ for the Host line. Once the URL is found or ruled out, searching_ is
 * false and further lines are ignored.
 */
#include "pipeline/detectors/request_url.h"

#include "http/header_field.h"
#include "pipeline/text_scan.h"

namespace qel {
namespace {

// A colon behind a leading slash is part of a path or a query: "/go?to=x:y".
bool isAbsolute(std::string_view target) {
  return !target.starts_with('/') && target.find(':') != target.npos;
}

}  // namespace

void RequestUrl::readLine(std::string_view line, Logger log, const char* owner) {
  if (!searching_) return;
  if (path_.empty()) {
    readRequestLine(line);
  } else if (const auto host = fieldValue(line, "Host")) {
    searching_ = false;
    if (!host->empty()) joinWithHost(*host, log, owner);
  }
}

void RequestUrl::readRequestLine(std::string_view line) {
  const bool hasMethod = line.starts_with("POST") || line.starts_with("GET ");
  skipPast(' ', line);
  const std::string_view target = takeWhile(line, [](char c) { return c != ' '; });
  // Something has to follow the target: "GET /a\r\n" has no second space and ends the search.
  if (!hasMethod || line.empty()) {
    searching_ = false;
  } else if (isAbsolute(target)) {
    url_ = target;
    searching_ = false;
  } else {
    path_ = target;
  }
}

// Host "h/" and path "//x" give "h/x", without a scheme.
void RequestUrl::joinWithHost(std::string_view host, Logger log, const char* owner) {
  std::string_view path = path_;
  takeSuffix(host, "/");
  takeWhile(path, [](char c) { return c == '/'; });
  log.debug("%s : host url: [%s]\n", owner, host);
  log.debug("%s : method url: [%s]\n", owner, path);
  url_.assign(host).append("/").append(path);
}

}  // namespace qel
