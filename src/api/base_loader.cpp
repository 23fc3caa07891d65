#include "storage/base_loader.h"

#include <qelengine/base_loader.h>

#include <new>

#include "api/boundary.h"

using namespace qel;

QEL_BaseLoader::QEL_BaseLoader(const qel_engine* engine) noexcept
    : loader_(engine ? new (std::nothrow) BaseLoader(*engine) : nullptr) {}

QEL_BaseLoader::~QEL_BaseLoader() { delete loader_; }

QEL_ERROR QEL_BaseLoader::load(const std::string& config) noexcept {
  if (!loader_) return QEL_LOAD_FAILED;
  return guardedAs(QEL_LOAD_FAILED, [&] { return loader_->load(config); });
}

QEL_ERROR QEL_BaseLoader::loadMore(const std::string& config) noexcept {
  if (!loader_) return QEL_LOAD_FAILED;
  return guardedAs(QEL_LOAD_FAILED, [&] { return loader_->loadMore(config); });
}

QEL_ERROR QEL_BaseLoader::loadBaseFromConf(QEL_StorageType type) noexcept {
  if (!loader_) return QEL_LOAD_FAILED;
  return guardedAs(QEL_LOAD_FAILED, [&] { return loader_->loadBaseFromConf(type); });
}

unsigned QEL_BaseLoader::getBaseCount() const noexcept {
  return loader_ ? loader_->getBaseCount() : 0;
}

qel_db** QEL_BaseLoader::getBasePointer() const noexcept {
  return loader_ ? loader_->getBasePointer() : nullptr;
}
