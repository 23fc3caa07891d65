#pragma once

#include <qelengine/qelengine.h>

#include <string>
#include <string_view>

namespace qel {

// A registered script.
struct ScriptRecord {
  std::string dump;        // its bytecode
  std::string entryPoint;  // the global function that runners call
  std::string type;
};

// Where runners and qel_engine.require find scripts.
class ScriptLookup {
 public:
  // On QEL_OK, `out` points to a record that lives as long as the database.
  virtual QEL_ERROR getScriptInfo(std::string_view id, const ScriptRecord*& out) const = 0;

 protected:
  ~ScriptLookup() = default;
};

}  // namespace qel
