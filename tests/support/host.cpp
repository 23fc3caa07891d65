#include "support/host.h"

#include <cstring>
#include <ostream>
#include <stdexcept>

namespace qel::test {
namespace {

void require(QEL_ERROR result, const char* step) {
  if (result != QEL_OK) throw std::runtime_error(step + (" answered " + std::to_string(result)));
}

uint32_t numberOf(PropertyList* list, int type) {
  const std::string bytes = property(list, type);
  uint32_t number = 0;
  if (bytes.size() == sizeof number) std::memcpy(&number, bytes.data(), sizeof number);
  return number;
}

template <auto First, auto Next, auto Last>
std::vector<QEL_ERROR> feed(qel_session* session, const char* url, const Pieces& pieces) {
  std::vector<QEL_ERROR> codes;
  if (pieces.empty()) codes.push_back(First(session, url, nullptr, 0));
  for (const std::string_view piece : pieces) {
    codes.push_back(codes.empty() ? First(session, url, piece.data(), piece.size())
                                  : Next(session, piece.data(), piece.size()));
  }
  codes.push_back(Last(session, nullptr, 0));
  return codes;
}

}  // namespace

Engine::Engine(QEL_LogCallback log) {
  require(QEL_CreateEngine(nullptr, nullptr, log, &engine_), "QEL_CreateEngine");
}

Engine::~Engine() {
  for (qel_db* database : databases_) QEL_LeaveStorage(database);
  QEL_StopEngine(engine_);
}

void Engine::load(QEL_StorageType type, std::string_view base) {
  require(QEL_InitStorage(engine_, type, &databases_.emplace_back()), "QEL_InitStorage");
  require(QEL_LoadUnpackedBufferBase(databases_.back(), base.data(), base.size(), /*finish=*/1),
          "QEL_LoadUnpackedBufferBase");
}

std::ostream& operator<<(std::ostream& out, const Category& category) {
  return out << "{category " << category.number << ", weight " << category.weight << ", reason "
             << category.reason << "}";
}

std::string property(PropertyList* list, int type, int index) {
  const void* value = nullptr;
  size_t length = 0;
  if (QEL_GetPropertyValue(list, type, index, &value, &length) != QEL_OK) return {};
  return {static_cast<const char*>(value), length};
}

Session::Session(Engine& engine, QEL_StrategyType strategy) {
  auto& databases = engine.databases();
  require(QEL_CreateSession(engine.get(), databases.data(), static_cast<int>(databases.size()),
                            &session_),
          "QEL_CreateSession");
  set(QEL_OPT_STRATEGY, strategy);
  const QEL_ERROR started = QEL_StartSession(session_, onResult, onData, this);
  if (started != QEL_OK) QEL_StopSession(session_);
  require(started, "QEL_StartSession");
}

Session::~Session() { QEL_StopSession(session_); }

void Session::set(QEL_Option option, QEL_OptionValue value) {
  require(QEL_SetSessionOption(session_, option, value), "QEL_SetSessionOption");
}

std::vector<QEL_ERROR> Session::analyse(const char* url, const Pieces& pieces) {
  return feed<QEL_AnalyseByContentFirst, QEL_AnalyseByContentNext, QEL_AnalyseByContentLast>(
      session_, url, pieces);
}

std::vector<QEL_ERROR> Session::transform(const char* url, const Pieces& pieces) {
  return feed<QEL_AnalyseAndTransformFirst, QEL_AnalyseAndTransformNext,
              QEL_AnalyseAndTransformLast>(session_, url, pieces);
}

void Session::clear() {
  categories.clear();
  itemEvents.clear();
  output.clear();
}

int Session::onResult(void* context, int event, PropertyList* properties) {
  auto& self = *static_cast<Session*>(context);
  if (event == QEL_EVENT_CATEGORY) {
    self.categories.push_back({numberOf(properties, QEL_PT_CATEGORY),
                               numberOf(properties, QEL_PT_WEIGHT),
                               numberOf(properties, QEL_PT_REASON)});
  } else {
    self.itemEvents.push_back(event);
    if (self.onItem) self.onItem(properties);
  }
  return self.answer;
}

void Session::onData(void* context, const void* data, size_t length) {
  auto& self = *static_cast<Session*>(context);
  const std::string_view bytes(static_cast<const char*>(data), length);
  if (self.onOutput) {
    self.onOutput(bytes);
  } else {
    self.output += bytes;
  }
}

}  // namespace qel::test
