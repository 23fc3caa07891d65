#include "http/http_filter.h"

#include <new>

#include "http/content_decoder.h"
#include "http/passes.h"

namespace qel {
namespace {

using Pass = QEL_ERROR(HttpFilterState&, std::string_view chunk, std::string_view& out);

QEL_ERROR run(Pass pass, HttpFilterState& state, std::string_view chunk, std::string_view& out) {
  out = {};
  if (state.m_out_of_memory) return QEL_NO_MEMORY;
  try {
    return pass(state, chunk, out);
  } catch (const std::bad_alloc&) {
    state.m_out_of_memory = true;
    out = {};
    return QEL_NO_MEMORY;
  }
}

}  // namespace

HttpFilterState::HttpFilterState(Logger log) : m_log(log) {}
HttpFilterState::~HttpFilterState() = default;

std::unique_ptr<HttpFilterState> HttpFilterInit(Logger log) {
  try {
    return std::make_unique<HttpFilterState>(log);
  } catch (const std::bad_alloc&) {
    log.trace("HttpFilter: Failed to init http filter\n");
    return nullptr;
  }
}

QEL_ERROR HttpFilterProcess(HttpFilterState& state, std::string_view chunk, std::string_view& out) {
  return run(runInputPass, state, chunk, out);
}

QEL_ERROR HttpFilterPostProcess(HttpFilterState& state, std::string_view chunk,
                                std::string_view& out) {
  return run(runPostPass, state, chunk, out);
}

}  // namespace qel
