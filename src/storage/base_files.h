// How the URL and the script storage find, open and count their base files. They go the same way
// and differ in their words, so each step takes the caller's messages.
#pragma once

#include <qelengine/qelengine.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/logger.h"
#include "storage/file_naming.h"

namespace qel {

struct ScanMessages {
  LogFormat<LogText, LogNumber> noDirectoryGiven;
  LogFormat<LogText> directoryFound;
  std::optional<LogFormat<LogText>> checkingName;
  LogFormat<LogText> nameNotFound;
};

// Visits the files numbered 1, 2 and so on, up to the first that is missing. When number 1 is
// missing, the whole scan goes by `fallbackPrefix` instead. Answers QEL_OK when the scan ran, with
// or without files, and otherwise what the load answers.
QEL_ERROR scanBaseFiles(Logger log, const ScanMessages& messages, const std::string& directory,
                        const FileNaming& naming, const std::string& fallbackPrefix,
                        const std::function<void(const std::string& file)>& visit);

// The unpacked content of a base file, or nothing and a log line.
std::optional<std::string> readBaseFile(Logger log, LogFormat<LogText> failedUnsqueezing,
                                        const std::string& file);

// The last line of a load. `Place` is the directory, or nothing for a list of files.
template <class... Place>
struct OutcomeMessages {
  LogFormat<Place...> noFiles;
  LogFormat<LogNumber, Place...> noneLoaded;
  LogFormat<LogNumber, LogNumber, Place...> someLoaded;
  LogFormat<LogNumber, Place...> allLoaded;
};

struct LoadTally {
  size_t total = 0;
  size_t loaded = 0;

  void count(bool wasLoaded) {
    ++total;
    loaded += wasLoaded;
  }

  // Logs how the load went and answers its result.
  template <class... Place>
  QEL_ERROR report(Logger log, const OutcomeMessages<LogKind<Place>...>& messages,
                   const Place&... place) const {
    if (total == 0) {
      log.error(messages.noFiles, place...);
      return QEL_MISSING;
    }
    if (loaded == 0) {
      log.error(messages.noneLoaded, total, place...);
      return QEL_LOAD_FAILED;
    }
    if (loaded < total) {
      log.warning(messages.someLoaded, loaded, total, place...);
      return QEL_PARTLY_LOADED;
    }
    log.info(messages.allLoaded, loaded, place...);
    return QEL_OK;
  }
};

// Runs a step of a load. An exception is logged with its text and answers `onException`.
template <class Step>
QEL_ERROR loggingExceptions(Logger log, LogFormat<LogText> message, QEL_ERROR onException,
                            Step&& step) {
  try {
    return step();
  } catch (const std::exception& error) {
    log.error(message, error.what());
    return onException;
  }
}

}  // namespace qel
