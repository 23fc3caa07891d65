#include "storage/rud_db.h"

namespace qel {
namespace {

// What the resolve callback answers in. It goes back to the host whether or not the call worked.
struct HostBuffer {
  QEL_ReleaseCallback release;
  void* context;
  char* data = nullptr;
  size_t size = 0;

  ~HostBuffer() { release(context, data); }
};

}  // namespace

RudDB::QelResolver::QelResolver(const qel_engine& engine)
    : log_(engine.m_log),
      resolve_(engine.m_resolve),
      release_(engine.m_release),
      resolveContext_(engine.m_resolve_context),
      releaseContext_(engine.m_release_context) {}

std::vector<std::string> RudDB::QelResolver::Resolve(const std::string& ip) {
  if (!resolve_) return {};

  int error = 0;
  std::string names;
  {
    HostBuffer buffer{release_, releaseContext_};
    error = resolve_(resolveContext_, ip.c_str(), &buffer.data, &buffer.size);
    if (error == 0 && buffer.data) names.assign(buffer.data, buffer.size);
  }
  if (error != 0) {
    log_.trace("Ip [%s] was not resolved, error=%d\n", ip, error);
    return {};
  }
  log_.trace("Resolver returns [%s] with size [%d]\n", names, names.size());
  return splitNames(names, ip);
}

std::vector<std::string> RudDB::QelResolver::splitNames(std::string_view names,
                                                        const std::string& ip) const {
  std::vector<std::string> found;
  for (size_t end; (end = names.find('\0')) != names.npos; names.remove_prefix(end + 1)) {
    if (end == 0) {
      log_.trace("Failed while resolving ip [%s]: empty entry\n", ip);
      break;
    }
    found.emplace_back(names.substr(0, end));
    log_.trace("Found domain [%s]\n", found.back());
  }
  return found;
}

}  // namespace qel
