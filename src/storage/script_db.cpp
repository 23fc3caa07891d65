#include "storage/script_db.h"

#include <utility>

#include "platform/files.h"
#include "script/script_state.h"
#include "storage/base_files.h"
#include "storage/script_base.h"
#include "storage/sqze.h"

namespace qel {
namespace {

constexpr const char* kFallbackPrefix = "catzd";

constexpr ScanMessages kScanMessages = {
    .noDirectoryGiven = "ScriptDB::loadScriptBase() : dbLocation [%s] dbLocationLen [%d]\n",
    .directoryFound = "ScriptDB::loadScriptBase() : db dir [%s]\n",
    .checkingName = std::nullopt,
    .nameNotFound = "ScriptDB::loadScriptBase : file [%s] not found\n",
};

constexpr OutcomeMessages<LogText> kDirectoryOutcome = {
    .noFiles = "No DB files found at [%s]\n",
    .noneLoaded = "none of %d files was loaded from [%s]\n",
    .someLoaded = "only %d of %d files was successfully loaded from [%s]\n",
    .allLoaded = "all %d files was successfully loaded from [%s]\n",
};

constexpr OutcomeMessages<> kListOutcome = {
    .noFiles = "no files\n",
    .noneLoaded = "none of %d files was loaded\n",
    .someLoaded = "only %d of %d files was successfully loaded\n",
    .allLoaded = "all %d files was successfully loaded\n",
};

// The scripts of one load's files. A script may go on in the next file, but not in the next load.
struct FileSources {
  std::vector<std::string> complete;
  std::string pending;

  bool read(Logger log, const std::string& file) {
    const std::optional<std::string> content =
        readBaseFile(log, "ScriptDB::loadScriptBase() : failed unsqueezing [%s]\n", file);
    return content ? readScriptBase(*content, pending, complete) : miss();
  }

  // After a file that is lost, the next does not continue the script that was waiting.
  bool miss() {
    pending.clear();
    return false;
  }
};

// Trouble with the files outweighs trouble with the scripts in them.
QEL_ERROR combined(QEL_ERROR filesResult, QEL_ERROR registered) {
  return filesResult == QEL_OK ? registered : filesResult;
}

}  // namespace

ScriptDB::ScriptDB(const qel_engine& engine, QEL_StorageType type, FileNaming naming)
    : ZStorage(engine),
      log_(engine.m_log),
      logHolder_{engine.m_log},
      type_(type),
      naming_(std::move(naming)) {}

QEL_ERROR ScriptDB::loadBase(std::string_view directory) {
  if (naming_.format.empty() || naming_.prefix.empty() || naming_.postfix.empty()) {
    return QEL_FAILED;
  }
  return loggingExceptions(log_, "Got unexpected exception while loading base: %s\n", QEL_FAILED,
                           [&] { return loadScriptBase(std::string(directory)); });
}

QEL_ERROR ScriptDB::loadScriptBase(const std::string& directory) {
  FileSources sources;
  LoadTally tally;
  const QEL_ERROR scanned =
      scanBaseFiles(log_, kScanMessages, directory, naming_, kFallbackPrefix,
                    [&](const std::string& file) { tally.count(sources.read(log_, file)); });
  if (scanned != QEL_OK) return scanned;

  const QEL_ERROR registered = fetchScriptInfo(sources.complete);
  if (registered == QEL_FAILED) return registered;
  return combined(tally.report(log_, kDirectoryOutcome, directory), registered);
}

QEL_ERROR ScriptDB::loadFromFiles(const std::vector<std::string>& files) {
  FileSources sources;
  LoadTally tally;
  for (const std::string& file : files) {
    tally.count(fileExists(file) ? sources.read(log_, file) : sources.miss());
  }

  const QEL_ERROR registered = fetchScriptInfo(sources.complete);
  if (registered == QEL_FAILED) return registered;
  return combined(tally.report(log_, kListOutcome), registered);
}

QEL_ERROR ScriptDB::loadBufferBase(std::string_view packed, bool) {
  if (packed.empty()) return QEL_BAD_ARGUMENT;
  return loggingExceptions(log_, "Error while loading db buffer: [%s]\n", QEL_LOAD_FAILED, [&] {
    std::string content;
    if (!unsqueeze(packed, content)) {
      log_.debug("ScriptDB::loadScriptBase() : failed unsqueezing buffer\n");
      return QEL_LOAD_FAILED;
    }
    std::vector<std::string> sources;
    if (!readScriptBase(content, pendingScript_, sources)) return QEL_LOAD_FAILED;
    const QEL_ERROR registered = fetchScriptInfo(sources);
    if (registered != QEL_FAILED) log_.info("DB buffer was successfully loaded\n");
    return registered;
  });
}

QEL_ERROR ScriptDB::loadUnpackedBufferBase(std::string_view content, bool) {
  if (content.empty()) return QEL_BAD_ARGUMENT;
  const auto load = [&] {
    std::vector<std::string> sources;
    if (!readScriptBase(content, pendingScript_, sources)) return QEL_LOAD_FAILED;
    const QEL_ERROR registered = fetchScriptInfo(sources);
    if (registered != QEL_FAILED) log_.info("DB buffer was successfully loaded: %d \n", registered);
    return registered;
  };
  return loggingExceptions(log_, "Error while loading unpacked db buffer: [%s]\n", QEL_LOAD_FAILED,
                           load);
}

// All sources share one state, and each can require those that were stored before it.
QEL_ERROR ScriptDB::fetchScriptInfo(const std::vector<std::string>& sources) {
  if (sources.empty()) return QEL_LOAD_FAILED;
  log_.debug("try to load [%d] scripts\n", sources.size());

  ScriptState state;
  if (createScriptState(state, logHolder_, this, /*pooled=*/true) != QEL_OK) {
    log_.debug("ScriptDB::fetchScriptInfo(): failed to create script engine\n");
    return QEL_FAILED;
  }
  size_t count = 0;
  for (const std::string& source : sources) {
    const std::optional<Registration> script = registerScript(state.get(), log_, source);
    if (!script) continue;
    store(*script);
    ++count;
  }
  state.reset();

  if (count == 0) return QEL_LOAD_FAILED;
  if (count == sources.size()) return QEL_OK;
  log_.debug("Loaded: [%d]; expected: [%d]\n", count, sources.size());
  return QEL_PARTLY_LOADED;
}

void ScriptDB::store(const Registration& script) {
  try {
    scripts_.try_emplace(script.id, script.record);
  } catch (const std::exception& error) {
    logFetchFailure(log_, FetchStep::kStoringRecord, error);
    throw;
  }
  log_.debug(
      "ScriptDB::fetchScriptInfo(): script loaded, id = [%s], type = [%s], entry_point = [%s]\n",
      script.id, script.record.type, script.record.entryPoint);
}

QEL_ERROR ScriptDB::query(std::string_view id, QueryKind kind, QueryResults& out) {
  if (kind != QueryKind::kScript || id.empty()) return QEL_BAD_ARGUMENT;
  const ScriptRecord* record = find(id);
  if (!record) return QEL_NOT_FOUND;
  out.clear();
  out.push_back({.text = record->dump});
  return QEL_OK;
}

QEL_ERROR ScriptDB::getScriptInfo(std::string_view id, const ScriptRecord*& out) const {
  if (id.empty()) return QEL_BAD_ARGUMENT;
  if (scripts_.empty()) return QEL_NOT_APPLICABLE;
  out = find(id);
  return out ? QEL_OK : QEL_NOT_FOUND;
}

const ScriptRecord* ScriptDB::find(std::string_view id) const {
  const auto found = scripts_.find(id);
  if (found != scripts_.end()) return &found->second;
  log_.debug("ScriptDB: script %s not found\n", id);
  return nullptr;
}

}  // namespace qel
