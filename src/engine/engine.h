#pragma once

#include <qelengine/qelengine.h>

#include <string>

#include "engine/logger.h"
#include "engine/options.h"

namespace qel {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 5;

}  // namespace qel

// What a host creates first and frees last. Everything else borrows it.
struct qel_engine {
  std::string m_service_path;
  qel::Logger m_log;
  qel_options m_options;
  int m_version_major = qel::kVersionMajor;
  int m_version_minor = qel::kVersionMinor;

  // Kept for the host and never called.
  QEL_DnsResolverCallback m_dns_resolver = nullptr;
  void* m_dns_resolver_context = nullptr;

  // Copied by each URL database when it is made.
  QEL_ResolveCallback m_resolve = nullptr;
  QEL_ReleaseCallback m_release = nullptr;
  void* m_resolve_context = nullptr;
  void* m_release_context = nullptr;
};

namespace qel {

// The bodies of QEL_CreateEngine and QEL_StopEngine.
QEL_ERROR createEngine(const char* serviceDir, QEL_LogCallback log, qel_engine** out);
void stopEngine(qel_engine* engine);

}  // namespace qel
