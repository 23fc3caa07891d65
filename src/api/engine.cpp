#include "engine/engine.h"

#include <unicode/uclean.h>

#include "api/boundary.h"

using namespace qel;

QEL_ERROR QEL_CreateEngine(const char* serviceDir, void*, QEL_LogCallback log, qel_engine** out) {
  return guarded([&] { return createEngine(serviceDir, log, out); });
}

QEL_ERROR QEL_StartEngine(qel_engine* engine) {
  if (!engine) return QEL_BAD_ARGUMENT;
  return guarded([&] {
    engine->m_log.info("Engine started\n");
    return QEL_OK;
  });
}

QEL_ERROR QEL_StopEngine(qel_engine* engine) {
  if (!engine) return QEL_BAD_ARGUMENT;
  return guarded([&] {
    stopEngine(engine);
    return QEL_OK;
  });
}

QEL_ERROR QEL_GetEngineVersion(const qel_engine* engine, int out[2]) {
  if (!engine || !out) return QEL_BAD_ARGUMENT;
  out[0] = engine->m_version_major;
  out[1] = engine->m_version_minor;
  return QEL_OK;
}

QEL_LogCallback QEL_GetLogger(const qel_engine* engine) {
  return engine ? engine->m_log.callback() : nullptr;
}

void* QEL_GetAllocator() { return nullptr; }

QEL_ERROR QEL_CleanICU() {
  u_cleanup();
  return QEL_OK;
}

QEL_ERROR QEL_SetQelDnsResolver(qel_engine* engine, QEL_ResolveCallback resolve,
                                QEL_ReleaseCallback release, void* resolveContext,
                                void* releaseContext) {
  if (!engine || !resolve || !release) return QEL_BAD_ARGUMENT;
  engine->m_resolve = resolve;
  engine->m_release = release;
  engine->m_resolve_context = resolveContext;
  engine->m_release_context = releaseContext;
  return QEL_OK;
}

QEL_ERROR QEL_SetDnsResolver(qel_engine* engine, void* context, QEL_DnsResolverCallback resolver) {
  if (!engine || !resolver) return QEL_BAD_ARGUMENT;
  engine->m_dns_resolver = resolver;
  engine->m_dns_resolver_context = context;
  return QEL_OK;
}

QEL_DnsResolverCallback QEL_GetDnsResolver(const qel_engine* engine) {
  return engine ? engine->m_dns_resolver : nullptr;
}

void* QEL_GetDnsResolverContext(const qel_engine* engine) {
  return engine ? engine->m_dns_resolver_context : nullptr;
}
