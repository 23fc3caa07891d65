#include <utility>

#include "platform/files.h"
#include "storage/base_files.h"
#include "storage/pseudo_file.h"
#include "storage/rud_db.h"
#include "storage/sqze.h"

namespace qel {
namespace {

constexpr const char* kFallbackPrefix = "zdc";

constexpr ScanMessages kScanMessages = {
    .noDirectoryGiven = "RudDB::loadCommonBase() : dbLocation [%s] dbLocationLen [%d]\n",
    .directoryFound = "RudDB::loadCommonBase() : db dir [%s]\n",
    .checkingName = LogFormat<LogText>("RudDB::loadCommonBase : checking filename [%s]\n"),
    .nameNotFound = "RudDB::loadCommonBase : file [%s] not found\n",
};

constexpr LogFormat<LogText> kFailedUnsqueezing =
    "RudDB::loadCommonBase : failed unsqueezing [%s]\n";

constexpr OutcomeMessages<LogText> kDirectoryOutcome = {
    .noFiles = "no db files in [%s]\n",
    .noneLoaded = "none of %d db files was loaded from [%s]\n",
    .someLoaded = "only %d of %d db files was successfully loaded from [%s]\n",
    .allLoaded = "all %d db files was successfully loaded from [%s]\n",
};

constexpr OutcomeMessages<> kListOutcome = {
    .noFiles = "no db files\n",
    .noneLoaded = "none of %d db files was loaded\n",
    .someLoaded = "only %d of %d db files was successfully loaded\n",
    .allLoaded = "all %d db files was successfully loaded\n",
};

}  // namespace

RudDB::RudDB(const qel_engine& engine, FileNaming naming)
    : ZStorage(engine),
      log_(engine.m_log),
      options_(engine.m_options),
      naming_(std::move(naming)),
      database_(um::easy::CheckFactoryHandle::create()),
      resolver_(engine) {}

QEL_ERROR RudDB::loadBase(std::string_view directory) {
  return loggingExceptions(log_, "Error while loading common base: [%s]\n", QEL_LOAD_FAILED,
                           [&] { return loadCommonBase(std::string(directory)); });
}

QEL_ERROR RudDB::loadCommonBase(const std::string& directory) {
  LoadTally tally;
  const QEL_ERROR scanned =
      scanBaseFiles(log_, kScanMessages, directory, naming_, kFallbackPrefix,
                    [&](const std::string& file) { tally.count(loadNumberedFile(file)); });
  if (scanned != QEL_OK) return scanned;
  if (tally.loaded > 0) database_.factory().FinishLoad();
  return tally.report(log_, kDirectoryOutcome, directory);
}

bool RudDB::loadNumberedFile(const std::string& file) {
  const std::optional<std::string> content = readBaseFile(log_, kFailedUnsqueezing, file);
  if (!content) return false;
  if (!loadContent(*content)) {
    log_.warning("[%s] loading of db file failed\n", file);
    return false;
  }
  log_.info("[%s] loaded db file\n", file);
  return true;
}

QEL_ERROR RudDB::loadFromFiles(const std::vector<std::string>& files) {
  LoadTally tally;
  for (const std::string& file : files) tally.count(loadListedFile(file));
  return loggingExceptions(log_, "Error while loading db from files: [%s]\n", QEL_LOAD_FAILED, [&] {
    if (tally.loaded > 0) database_.factory().FinishLoad();
    return tally.report(log_, kListOutcome);
  });
}

bool RudDB::loadListedFile(const std::string& file) {
  log_.debug(*kScanMessages.checkingName, file);
  if (!fileExists(file)) {
    log_.debug(kScanMessages.nameNotFound, file);
    return false;
  }
  const std::optional<std::string> content = readBaseFile(log_, kFailedUnsqueezing, file);
  if (!content) return false;
  const QEL_ERROR result =
      loggingExceptions(log_, "Error while loading db file: [%s]\n", QEL_LOAD_FAILED, [&] {
        if (!loadContent(*content)) {
          log_.warning("failed to load db file\n");
          return QEL_LOAD_FAILED;
        }
        log_.info("loaded db file\n");
        return QEL_OK;
      });
  return result == QEL_OK;
}

QEL_ERROR RudDB::loadBufferBase(std::string_view packed, bool finish) {
  if (packed.empty()) return QEL_BAD_ARGUMENT;
  return loggingExceptions(log_, "Error while loading buffer: [%s]\n", QEL_LOAD_FAILED, [&] {
    std::string content;
    if (!unsqueeze(packed, content)) {
      log_.debug("RudDB::loadCommonBase : failed unsqueezing buffer\n");
      return QEL_LOAD_FAILED;
    }
    return loadBuffer(content, finish);
  });
}

QEL_ERROR RudDB::loadUnpackedBufferBase(std::string_view content, bool finish) {
  if (content.empty()) return QEL_BAD_ARGUMENT;
  return loggingExceptions(log_, "Error while loading unpacked buffer: [%s]\n", QEL_LOAD_FAILED,
                           [&] { return loadBuffer(content, finish); });
}

QEL_ERROR RudDB::loadBuffer(std::string_view content, bool finish) {
  if (!loadContent(content)) {
    log_.warning("failed to load db buffer\n");
    return QEL_LOAD_FAILED;
  }
  log_.info("loaded db buffer\n");
  if (finish) database_.factory().FinishLoad();
  log_.info("all %d db buffers was successfully loaded\n", 1);
  return QEL_OK;
}

bool RudDB::loadContent(std::string_view content) {
  PseudoFile file(content);
  return database_.loadFile(file) == um::easy::LoadResult::kLoaded;
}

}  // namespace qel
