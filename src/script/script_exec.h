#pragma once

#include <qelengine/qelengine.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/logger.h"
#include "script/script_lookup.h"
#include "script/script_state.h"

namespace qel {

// Loads one script into a state, calls its entry point and reads the answer. The subclasses, in
// runners.h, fix the arguments and the answer. Every operation leaves the Lua stack level, and
// throws std::bad_alloc when memory runs out, also inside the script.
class ScriptExec {
 public:
  ScriptExec(const ScriptExec&) = delete;
  ScriptExec& operator=(const ScriptExec&) = delete;

  // Runs the script's top level, which defines its entry point. Answers QEL_OK or QEL_FAILED.
  // A runner that is loaded already keeps its script, whatever the name.
  QEL_ERROR load(const ScriptLookup* db, std::string_view name);

  // Tells a loaded script to forget its page, and forgets the last answer.
  void reset();

  // Resets, then drops the script and an own state. If reset throws, they are dropped all the same.
  void unload();

  bool loaded() const { return loaded_; }

 protected:
  // An address is passed as a handle.
  using Argument = std::variant<bool, int32_t, std::string_view, const void*>;
  using Arguments = std::initializer_list<Argument>;

  // What is logged for an exception in each step. Where there is no line, nothing is caught.
  using ExceptionLine = LogFormat<LogText>;
  struct ExceptionLines {
    std::optional<ExceptionLine> call = {};
    std::optional<ExceptionLine> answer = {};
    std::optional<ExceptionLine> clear = {};
  };

  // Without a `shared` state the runner makes one of its own at each load. The destructor calls no
  // script and never touches a shared state.
  ScriptExec(const char* ownerName, Logger log, lua_State* shared, const ExceptionLines& lines);
  ~ScriptExec() = default;

  // Answers QEL_OK; QEL_NOT_APPLICABLE when not loaded or when the script raises an error; or
  // QEL_FAILED for a malformed answer or a caught exception.
  QEL_ERROR callEntryPoint(Arguments arguments);

  // Calls the entry point and ignores its answer. An exception is logged and passed on.
  void callForClear(Arguments arguments);

  // Logs what is wrong with an answer, and gives QEL_FAILED.
  QEL_ERROR refuseAnswer(LogFormat<LogText> line) const;

 private:
  // Reads the answer on top of the stack.
  virtual QEL_ERROR processAnswer(lua_State* L) = 0;
  virtual void clear() = 0;
  virtual void resetAnswer() = 0;

  lua_State* state() const { return sharedState_ ? sharedState_ : ownState_.get(); }
  const Logger& log() const { return holder_.log; }

  QEL_ERROR loadScript(const ScriptLookup* db);
  bool runEntryPoint(Arguments arguments);
  void dropScript();
  template <class Step>
  QEL_ERROR catching(const std::optional<ExceptionLine>& line, Step step);

  std::string ownerName_;
  LogHolder holder_;  // outlives ownState_, whose finalisers may log
  ExceptionLines exceptionLines_;
  lua_State* sharedState_;
  ScriptState ownState_;
  std::string scriptName_;
  std::string entryPoint_;
  bool loaded_ = false;
};

}  // namespace qel
