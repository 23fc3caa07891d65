#include "storage/base_files.h"

#include "platform/files.h"
#include "platform/mapped_file.h"
#include "storage/sqze.h"

namespace qel {

QEL_ERROR scanBaseFiles(Logger log, const ScanMessages& messages, const std::string& directory,
                        const FileNaming& naming, const std::string& fallbackPrefix,
                        const std::function<void(const std::string& file)>& visit) {
  if (directory.empty()) {
    log.debug(messages.noDirectoryGiven, directory, directory.size());
    return QEL_BAD_ARGUMENT;
  }
  if (!fileExists(directory)) {
    log.error("No DB found at [%s]\n", directory);
    return QEL_MISSING;
  }
  log.debug(messages.directoryFound, directory);

  const std::optional<FileNameFormat> format = FileNameFormat::parse(naming.format);
  if (!format) {
    log.error("Bad db file name format [%s]\n", naming.format);
    return QEL_LOAD_FAILED;
  }

  const std::string* prefix = &naming.prefix;
  const auto nameOf = [&](int number) {
    return directory + '/' + format->apply(*prefix, number, naming.postfix);
  };
  for (int number = 1;; ++number) {
    std::string file = nameOf(number);
    if (messages.checkingName) log.debug(*messages.checkingName, file);
    if (number == 1 && !fileExists(file)) {
      prefix = &fallbackPrefix;
      file = nameOf(number);
    }
    if (!fileExists(file)) {
      log.debug(messages.nameNotFound, file);
      return QEL_OK;
    }
    visit(file);
  }
}

std::optional<std::string> readBaseFile(Logger log, LogFormat<LogText> failedUnsqueezing,
                                        const std::string& file) {
  log.debug("try to load [%s]\n", file);
  const MappedFile packed(file);
  if (packed.bytes().empty()) {
    log.warning("[%s] cannot read db file\n", file);
    return {};
  }
  std::string content;
  if (!unsqueeze(packed.bytes(), content)) {
    log.debug(failedUnsqueezing, file);
    return {};
  }
  return content;
}

}  // namespace qel
