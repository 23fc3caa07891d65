// The bodies of the filter's two passes, and the helpers they share. They throw std::bad_alloc.
#pragma once

#include <new>
#include <string_view>

#include "http/http_filter.h"

namespace qel {

QEL_ERROR runInputPass(HttpFilterState& state, std::string_view chunk, std::string_view& out);
QEL_ERROR runPostPass(HttpFilterState& state, std::string_view chunk, std::string_view& out);

// Runs a step, and logs the given line if it runs out of memory.
template <class Step, class... Args>
auto allocating(const Logger& log, Step step, LogFormatFor<Args...> failure, const Args&... args) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    log.trace(failure, args...);
    throw;
  }
}

// The pending output followed by `body`, which is copied only if there is something to join it to.
inline std::string_view handOut(HttpFilterState& state, std::string_view body) {
  if (state.m_output.empty()) return body;
  state.m_output.append(body);
  return state.m_output.take();
}

}  // namespace qel
