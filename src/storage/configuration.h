// Reads the `databases` table of a configuration (docs/format-configuration.md).
#pragma once

#include <qelengine/qelengine.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/logger.h"
#include "storage/file_naming.h"

namespace qel {

struct DbEntry {
  std::string type;
  std::string path;
  FileNaming naming;
  std::vector<std::string> files;  // with their directory
};

using DbEntryVisitor = std::function<void(DbEntry)>;

// Both run the configuration and visit each entry as soon as it is read. They answer QEL_MISSING
// without the file, QEL_FAILED when it raises an error, and QEL_OK whatever its entries hold.

// Fills in the type, the path and the naming.
QEL_ERROR readDirectoryEntries(Logger log, const std::string& config, const DbEntryVisitor& visit);
// Fills in the type and the files.
QEL_ERROR readFileListEntries(Logger log, const std::string& config, const DbEntryVisitor& visit);

}  // namespace qel
