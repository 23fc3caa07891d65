#include "storage/configuration.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "storage/config_script.h"

namespace qel {
namespace {

constexpr int kMaxEntries = 1024;

std::string element(const std::string& array, int index) {
  return array + '[' + std::to_string(index) + ']';
}

std::string directoryOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == path.npos || separator == 0 ? "." : path.substr(0, separator);
}

std::vector<std::string> namesInSetFile(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) names.emplace_back(line.substr(0, line.find('\0')));
  }
  return names;
}

// One element of `databases`.
class EntryReader {
 public:
  EntryReader(ConfigScript& script, Logger log, int number)
      : script_(script), log_(log), number_(number), entry_(element("databases", number)) {}

  DbEntry directoryEntry() {
    DbEntry entry = typedEntry();
    entry.path = field(".path", "BaseLoader: path    [%s]\n");
    entry.naming.format = field(".format", "BaseLoader: format  [%s]\n");
    entry.naming.prefix = field(".prefix", "BaseLoader: prefix  [%s]\n");
    entry.naming.postfix = field(".postfix", "BaseLoader: postfix [%s]\n");
    return entry;
  }

  DbEntry fileListEntry(const std::string& directory) {
    DbEntry entry = typedEntry();
    entry.files = setFileNames(directory);
    if (auto listed = listedNames()) entry.files = std::move(*listed);
    for (std::string& file : entry.files) {
      file.insert(0, directory + '/');
      log_.debug("BaseLoader: found file entry to load: [%s]\n", file);
    }
    return entry;
  }

 private:
  DbEntry typedEntry() {
    DbEntry entry;
    entry.type = field(".type", "BaseLoader: type    [%s]\n");
    return entry;
  }

  std::string field(const char* key, LogFormat<LogText> message) {
    std::string value = script_.evalString(entry_ + key).value_or("");
    log_.trace(message, value);
    return value;
  }

  std::vector<std::string> setFileNames(const std::string& directory) {
    const std::optional<std::string> setFile = script_.evalString(entry_ + ".set_file");
    if (!setFile) return {};
    log_.trace("BaseLoader: found set file entry [%s]\n", *setFile);

    const std::string path = directory + '/' + *setFile;
    if (!fileExists(path)) {
      log_.error("BaseLoader: set file not found at [%s]\n", path);
      return {};
    }
    std::string text;
    readFile(path, text);
    std::vector<std::string> names = namesInSetFile(text);
    log_.trace("BaseLoader: found [%d] entries in set file\n", names.size());
    return names;
  }

  // Nothing when `files` is absent or empty.
  std::optional<std::vector<std::string>> listedNames() {
    const std::string files = entry_ + ".files";
    const std::string countExpression = '#' + files;
    log_.debug("BaseLoader: expect %s\n", countExpression);
    const int count = script_.evalNumber(countExpression).value_or(0);
    if (count < 1) {
      log_.debug("BaseLoader: file entries not found for database %d\n", number_);
      return {};
    }
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index) {
      const std::optional<std::string> name = script_.evalString(element(files, index + 1));
      log_.debug("BaseLoader: found file entry [%s]\n", name.value_or(""));
      if (name) names.push_back(*name);
    }
    return names;
  }

  ConfigScript& script_;
  const Logger log_;
  const int number_;
  const std::string entry_;  // the expression that gives it
};

int countEntries(ConfigScript& script, Logger log) {
  log.trace("BaseLoader: begin parsing\n");
  const int count = script.evalNumber("#databases").value_or(0);
  if (count < 1) {
    log.debug("BaseLoader: database entries not found\n");
    return 0;
  }
  if (count > kMaxEntries) {
    log.debug("BaseLoader: database entries too much\n");
    return 0;
  }
  return count;
}

template <class Read>
QEL_ERROR forEachEntry(Logger log, const std::string& config, Read read) {
  ConfigScript script;
  if (const QEL_ERROR result = script.run(log, config); result != QEL_OK) return result;
  try {
    const int count = countEntries(script, log);
    for (int number = 1; number <= count; ++number) {
      log.trace("BaseLoader: process entry %d\n", number);
      read(EntryReader(script, log, number));
    }
    return QEL_OK;
  } catch (const ConfigScript::ReadError&) {
    log.debug(ConfigScript::kFailedToInterpret, config);
    return QEL_FAILED;
  }
}

}  // namespace

QEL_ERROR readDirectoryEntries(Logger log, const std::string& config, const DbEntryVisitor& visit) {
  return forEachEntry(log, config, [&](EntryReader entry) { visit(entry.directoryEntry()); });
}

QEL_ERROR readFileListEntries(Logger log, const std::string& config, const DbEntryVisitor& visit) {
  const std::string directory = directoryOf(config);
  return forEachEntry(log, config,
                      [&](EntryReader entry) { visit(entry.fileListEntry(directory)); });
}

}  // namespace qel
