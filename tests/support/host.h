// A host that drives the library through its exports and records all that comes back.
#pragma once

#include <qelengine/qelengine.h>

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "support/log_recorder.h"
#include "support/splits.h"

namespace qel::test {

// An engine and its databases. A step of the set-up that fails throws.
class Engine {
 public:
  explicit Engine(QEL_LogCallback log = LogRecorder::callback);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  qel_engine* get() const { return engine_; }
  std::vector<qel_db*>& databases() { return databases_; }

  // Adds a database that holds one unpacked base.
  void load(QEL_StorageType type, std::string_view base);

 private:
  qel_engine* engine_ = nullptr;
  std::vector<qel_db*> databases_;
};

struct Category {
  uint32_t number;
  uint32_t weight;
  uint32_t reason;

  bool operator==(const Category&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Category& category);

// The bytes of a property; empty when there is none.
std::string property(PropertyList* list, int type, int index = 0);

// A started session over all the databases of an engine.
class Session {
 public:
  explicit Session(Engine& engine, QEL_StrategyType strategy = QEL_STRATEGY_LEGACY);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  qel_session* get() const { return session_; }
  void set(QEL_Option option, QEL_OptionValue value);

  // Feed a page: the first piece with the URL to First, the others to Next, and then Last without
  // data. They answer the code of every call. `url` may be null.
  std::vector<QEL_ERROR> analyse(const char* url, const Pieces& pieces);
  std::vector<QEL_ERROR> transform(const char* url, const Pieces& pieces);

  // Forgets what has been recorded.
  void clear();

  std::vector<Category> categories;
  std::vector<int> itemEvents;
  std::string output;

  int answer = QEL_ANSWER_CONTINUE;                // to every report
  std::function<void(PropertyList*)> onItem;       // may read and change the item
  std::function<void(std::string_view)> onOutput;  // when set, `output` stays empty

 private:
  static int onResult(void* context, int event, PropertyList* properties);
  static void onData(void* context, const void* data, size_t length);

  qel_session* session_ = nullptr;
};

}  // namespace qel::test
