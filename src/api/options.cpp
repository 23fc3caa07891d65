#include "engine/options.h"

#include "api/boundary.h"
#include "engine/engine.h"
#include "pipeline/session.h"

using namespace qel;

namespace {

bool isBoolOption(int code) {
  return code == QEL_OPT_ASAP_CATEGORIZATION || code == QEL_OPT_INTERNAL_RETRIEVER ||
         code == QEL_OPT_CLEAN_HEADERS;
}

bool isIntOption(int code) {
  return code == QEL_OPT_CACHE_SIZE || code == QEL_OPT_CATEGORY_COUNT ||
         code == QEL_OPT_ASSIGN_THRESHOLD || code == QEL_OPT_SUSPICIOUS_THRESHOLD ||
         code == QEL_OPT_MAX_REDIRECTS;
}

bool isStringOption(int code) {
  return code == QEL_OPT_PROXY || code == QEL_OPT_COOKIE || code == QEL_OPT_REMOTE_CATEGORIZER ||
         code == QEL_OPT_OUTPUT_ENCODING;
}

QEL_OptionValue valueOf(const void* pointer) { return reinterpret_cast<QEL_OptionValue>(pointer); }

}  // namespace

QEL_ERROR QEL_SetEngineOption(qel_engine* engine, int code, QEL_OptionValue value, int size) {
  if (!engine) return QEL_BAD_ARGUMENT;
  return guarded(
      [&] { return setEngineOption(engine->m_options, engine->m_log, code, value, size); });
}

QEL_ERROR QEL_SetEngineOptionLogLevel(qel_engine* engine, int code, QEL_OptionValue value) {
  if (code != QEL_OPT_LOG_LEVEL) return QEL_BAD_ARGUMENT;
  return QEL_SetEngineOption(engine, code, value, 0);
}

QEL_ERROR QEL_SetEngineOptionResearchLevel(qel_engine* engine, int code, QEL_OptionValue value) {
  if (code != QEL_OPT_RESEARCH_LEVEL) return QEL_BAD_ARGUMENT;
  return QEL_SetEngineOption(engine, code, value, 0);
}

QEL_ERROR QEL_SetEngineOptionStrategy(qel_engine* engine, int code, QEL_OptionValue value) {
  if (code != QEL_OPT_STRATEGY) return QEL_BAD_ARGUMENT;
  return QEL_SetEngineOption(engine, code, value, 0);
}

QEL_ERROR QEL_SetEngineOptionBool(qel_engine* engine, int code, QEL_OptionValue value) {
  if (!isBoolOption(code)) return QEL_BAD_ARGUMENT;
  return QEL_SetEngineOption(engine, code, value, 0);
}

QEL_ERROR QEL_SetEngineOptionInt(qel_engine* engine, int code, QEL_OptionValue value) {
  if (!isIntOption(code)) return QEL_BAD_ARGUMENT;
  return QEL_SetEngineOption(engine, code, value, 0);
}

QEL_ERROR QEL_SetEngineOptionString(qel_engine* engine, int code, const char* value, int size) {
  if (!isStringOption(code) || !value || size == 0) return QEL_BAD_ARGUMENT;
  return QEL_SetEngineOption(engine, code, valueOf(value), size);
}

QEL_ERROR QEL_SetEngineOptionBlock(qel_engine* engine, int code, const void* data, int size) {
  if (code != QEL_OPT_ACTIVE_CATEGORIES || !data || size == 0) return QEL_BAD_ARGUMENT;
  return QEL_SetEngineOption(engine, code, valueOf(data), size);
}

QEL_ERROR QEL_SetSessionOption(qel_session* session, int code, QEL_OptionValue value) {
  if (!session) return QEL_BAD_ARGUMENT;
  return guarded([&] { return setSessionOption(session->options(), session->log(), code, value); });
}

QEL_ERROR QEL_SetSessionOptionBool(qel_session* session, int code, QEL_OptionValue value) {
  if (!isBoolOption(code)) return QEL_BAD_ARGUMENT;
  return QEL_SetSessionOption(session, code, value);
}

QEL_ERROR QEL_SetSessionOptionInt(qel_session* session, int code, QEL_OptionValue value) {
  if (!isIntOption(code)) return QEL_BAD_ARGUMENT;
  return QEL_SetSessionOption(session, code, value);
}

QEL_ERROR QEL_SetSessionOptionString(qel_session* session, int code, const char* value, int size) {
  if (!isStringOption(code) || !value || size == 0) return QEL_BAD_ARGUMENT;
  return QEL_SetSessionOption(session, code, valueOf(value));
}

QEL_ERROR QEL_SetSessionOptionBlock(qel_session* session, int code, const void* data, int size) {
  if (code != QEL_OPT_ACTIVE_CATEGORIES || !data || size == 0) return QEL_BAD_ARGUMENT;
  return QEL_SetSessionOption(session, code, valueOf(data));
}
