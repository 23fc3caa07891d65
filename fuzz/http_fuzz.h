// What the fuzzers of the HTTP filter's two passes share.
#pragma once

#include <optional>
#include <string>

#include "http/http_filter.h"
#include "support/log_recorder.h"
#include "support/splits.h"

namespace qel::fuzz {

struct PassResult {
  std::optional<std::string> output;  // nothing if any call met damage
  bool dechunked = false;
};

// Feeds every piece, also after a failure, and then the call without data.
template <class Pass>
PassResult runPass(Pass pass, test::Pieces pieces) {
  HttpFilterState state{Logger(test::silentLog)};
  std::optional<std::string> output = "";
  pieces.emplace_back();
  for (const std::string_view piece : pieces) {
    std::string_view out;
    const QEL_ERROR code = pass(state, piece, out);
    if (code != QEL_OK && code != QEL_NEED_MORE) output.reset();
    if (output) output->append(out);
  }
  return {output, state.m_transfer_encoding == TransferEncoding::kChunked};
}

}  // namespace qel::fuzz
