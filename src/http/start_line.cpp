#include "http/start_line.h"

#include "engine/ascii.h"
#include "http/log_site.h"

namespace qel {
namespace {

constexpr std::string_view kProtocol = "HTTP";
constexpr std::string_view kStatusOk = "200";

// Positions in "HTTP/1.1 200".
constexpr size_t kMajorAt = 5;
constexpr size_t kMinorAt = 7;
constexpr size_t kStatusAt = 9;

MessageKind responseKind(std::string_view line) {
  if (line.size() <= kMinorAt) return MessageKind::kResponse10;
  if (line[kMajorAt] == '1' && line[kMinorAt] == '0') return MessageKind::kResponse10;
  if (line[kMajorAt] == '1' && line[kMinorAt] == '1') return MessageKind::kResponse11;
  return MessageKind::kOtherResponse;
}

StartLine readStatusLine(std::string_view line, const Logger& log) {
  const bool hasStatus = line.size() >= kStatusAt + kStatusOk.size();
  const bool skip = hasStatus && !line.substr(kStatusAt).starts_with(kStatusOk);
  if (skip) {
    log.debug("HttpFilter: force skip for non-200 response, code [%d]\n",
              LogSite::kResponseSkipped);
  }
  return {responseKind(line), skip};
}

StartLine readRequestLine(std::string_view line, const Logger& log) {
  const bool skip = !line.starts_with("GET") && !line.starts_with("POST");
  if (skip) {
    log.debug("HttpFilter: force skip for non-GET/POST request, code [%d]\n",
              LogSite::kRequestSkipped);
  }
  return {MessageKind::kRequest, skip};
}

}  // namespace

StartLine HttpFilterCheckStartLine(std::string_view line, const Logger& log) {
  if (line.size() < kProtocol.size()) return {};
  return startsWithNoCase(line, kProtocol) ? readStatusLine(line, log) : readRequestLine(line, log);
}

}  // namespace qel
