#include <memory>
#include <new>

#include "api/boundary.h"
#include "engine/engine.h"
#include "http/http_filter.h"

using namespace qel;

struct qel_http_processor {
  std::unique_ptr<HttpFilterState> m_filter;
};

QEL_ERROR QEL_InitHttpProcessor(qel_engine* engine, qel_http_processor** processor) {
  if (!engine || !processor) return QEL_BAD_ARGUMENT;
  *processor = nullptr;
  return guarded([&] {
    std::unique_ptr<qel_http_processor> made(new (std::nothrow) qel_http_processor);
    if (!made) {
      engine->m_log.critical("Failed to initialize http processor");
      return QEL_NO_MEMORY;
    }
    made->m_filter = HttpFilterInit(engine->m_log);
    if (!made->m_filter) return QEL_NO_MEMORY;
    *processor = made.release();
    return QEL_OK;
  });
}

QEL_ERROR QEL_HttpProcess(qel_http_processor* processor, const void* data, size_t size,
                          void* context, QEL_DataCallback callback) {
  if (!processor || !callback || !isBuffer(data, size)) return QEL_BAD_ARGUMENT;
  return guarded([&] {
    std::string_view out;
    const QEL_ERROR code = HttpFilterProcess(*processor->m_filter, bytesOf(data, size), out);
    if (isFilterSuccess(code) && !out.empty()) callback(context, out.data(), out.size());
    return code;
  });
}

QEL_ERROR QEL_ClearHttpProcessor(qel_http_processor* processor) {
  if (!processor) return QEL_BAD_ARGUMENT;
  delete processor;
  return QEL_OK;
}
