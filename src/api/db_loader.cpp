#include "api/boundary.h"
#include "platform/wide_path.h"
#include "storage/base_loader.h"

using namespace qel;

namespace {

BaseLoader* loaderOf(void* handle) { return static_cast<BaseLoader*>(handle); }

}  // namespace

QEL_ERROR QEL_DbLoaderInit(const qel_engine* engine, const char* config, void** out) {
  if (!engine || !out) return QEL_BAD_ARGUMENT;
  *out = nullptr;
  return guardedAs(QEL_LOAD_FAILED,
                   [&] { return initLoader(*engine, config ? config : "", *out); });
}

QEL_ERROR QEL_DbLoaderInitW(const qel_engine* engine, const wchar_t* config, void** out) {
  if (!engine || !out) return QEL_BAD_ARGUMENT;
  *out = nullptr;
  return guardedAs(QEL_LOAD_FAILED, [&] {
    const std::string path = narrowPath(config ? config : L"");
    return path.empty() ? QEL_FAILED : initLoader(*engine, path, *out);
  });
}

QEL_ERROR QEL_DbLoaderLoad(void* loader, QEL_StorageType type) {
  if (!loader) return QEL_BAD_ARGUMENT;
  return guardedAs(QEL_LOAD_FAILED, [&] { return loaderOf(loader)->loadBaseFromConf(type); });
}

unsigned QEL_DbLoaderCount(void* loader) { return loader ? loaderOf(loader)->getBaseCount() : 0; }

qel_db** QEL_DbLoaderBases(void* loader) {
  return loader ? loaderOf(loader)->getBasePointer() : nullptr;
}

QEL_ERROR QEL_DbLoaderRelease(void* loader) {
  if (!loader) return QEL_BAD_ARGUMENT;
  return guarded([&] {
    releaseLoader(loaderOf(loader));
    return QEL_OK;
  });
}
