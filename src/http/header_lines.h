// The header block, as both passes read it.
#pragma once

#include <string_view>

#include "http/http_filter.h"

namespace qel {

inline constexpr std::string_view kContentLength = "Content-Length";
inline constexpr std::string_view kTransferEncoding = "Transfer-Encoding";
inline constexpr std::string_view kContentEncoding = "Content-Encoding";

// What a pass does with the lines. Every line includes its line feed.
struct HeaderRules {
  // Asked only in a message that is not skipped.
  bool (*drops)(HttpFilterState& state, std::string_view line);
  // May add lines to the output, in front of the blank line.
  void (*endBlock)(HttpFilterState& state, std::string_view blankLine);
};

// Moves lines from `data` to the output until the header block ends, which leaves the body in
// `data`. QEL_NEED_MORE when it looked for a line feed and found none.
QEL_ERROR readHeaderLines(HttpFilterState& state, std::string_view& data, HeaderRules rules);

// At the end of the message, bytes after the last line feed are output like any others.
void releaseOpenLine(HttpFilterState& state);

// Each of these notes what the line says, if it is its field, and answers whether to drop it.
bool HttpFilterCheckContentLength(HttpFilterState& state, std::string_view line);
bool HttpFilterCheckTrailer(HttpFilterState& state, std::string_view line);
bool HttpFilterCheckTransferEncoding(HttpFilterState& state, std::string_view line);
bool HttpFilterCheckContentEncoding(HttpFilterState& state, std::string_view line);

// For a body whose transfer coding stays on it: nothing below that coding can be decoded, so the
// lines that were dropped on that assumption go back into the output.
void keepTransferEncoding(HttpFilterState& state);

}  // namespace qel
