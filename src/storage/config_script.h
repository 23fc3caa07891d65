#pragma once

#include <qelengine/qelengine.h>

#include <exception>
#include <lua.hpp>
#include <optional>
#include <string>

#include "engine/c_pointer.h"
#include "engine/logger.h"

namespace qel {

// The database configuration: a Lua script in a plain state, read by evaluating expressions.
class ConfigScript {
 public:
  // The configuration's own code raised an error while a value was read, or memory ran out.
  struct ReadError : std::exception {};

  static constexpr LogFormat<LogText> kFailedToInterpret =
      "BaseLoader: failed to interpret config file at [%s]\n";

  // Answers QEL_MISSING without the file and QEL_FAILED when it does not run.
  QEL_ERROR run(Logger log, const std::string& path);

  // After a successful run. Nothing when the value is of another type or is not there at all, as
  // with a field of a missing table.
  std::optional<std::string> evalString(const std::string& expression);
  std::optional<int> evalNumber(const std::string& expression);

 private:
  template <class Read>
  void evaluate(const std::string& expression, Read read);

  CPointer<lua_State, lua_close> state_;
};

}  // namespace qel
