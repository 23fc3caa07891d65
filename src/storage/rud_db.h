#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/storage.h"
#include "storage/file_naming.h"
#include "urldb/check_factory.h"

namespace qel {

// The database of URL lists, URL masks and keywords.
//
// A directory, a list of files or a buffer marked `finish` seals it, provided that something
// loaded. It finds nothing before that, and every load after it fails and changes nothing.
class RudDB final : public ZStorage {
 public:
  // Asks the host's resolver hooks, as they were when it was made, for the names of an address.
  class QelResolver final : public um::easy::IPResolverI {
   public:
    explicit QelResolver(const qel_engine& engine);

    std::vector<std::string> Resolve(const std::string& ip) override;

   private:
    std::vector<std::string> splitNames(std::string_view names, const std::string& ip) const;

    Logger log_;
    QEL_ResolveCallback resolve_;
    QEL_ReleaseCallback release_;
    void* resolveContext_;
    void* releaseContext_;
  };

  RudDB(const qel_engine& engine, FileNaming naming);

  QEL_ERROR loadBase(std::string_view directory) override;
  QEL_ERROR loadBufferBase(std::string_view packed, bool finish) override;
  QEL_ERROR loadUnpackedBufferBase(std::string_view content, bool finish) override;
  QEL_ERROR loadFromFiles(const std::vector<std::string>& files) override;

  QEL_StorageType getType() const override { return QEL_STORAGE_URLS; }

  // Replaces `out` by the hits in active categories; QEL_OK also when all hits are inactive. A URL
  // on the white list gives one entry of category 0.
  QEL_ERROR query(std::string_view data, QueryKind kind, QueryResults& out) override;

 private:
  QEL_ERROR loadCommonBase(const std::string& directory);
  bool loadNumberedFile(const std::string& file);
  bool loadListedFile(const std::string& file);
  QEL_ERROR loadBuffer(std::string_view content, bool finish);
  bool loadContent(std::string_view content);

  QEL_ERROR Url(std::string_view url, QueryResults& out);
  void addWhiteEntry(std::string_view url, QueryResults& out) const;
  void addBlackEntry(const um::easy::URLHit& hit, QueryResults& out) const;
  QEL_ERROR examineKeywords(std::string_view text, QueryResults& out) const;

  const Logger log_;
  const qel_options& options_;
  const FileNaming naming_;
  um::easy::CheckFactoryHandle database_;
  QelResolver resolver_;
};

}  // namespace qel
