#include "pipeline/analysers/item_analysers.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/text.h"

namespace qel {

void ItemAnalyser::collectResults(PropertyRecords& out) {
  ItemMap items = std::exchange(items_, {});
  if (!session_.host.result) return;
  for (auto& [number, item] : items) {
    item.encoding = session_.options.m_output_encoding.value_or("");
    session_.host.report(itemEvent(), item);
    std::ranges::move(item.records, std::back_inserter(out));
  }
}

void ItemAnalyser::resetHook() {
  chunkRunner().unload();
  items_.clear();
}

SNAnalyser::SNAnalyser(const SessionContext& session, lua_State* shared)
    : ItemAnalyser(session, QEL_STORAGE_SN_SCRIPTS), runner_(name(), log_, shared) {}

QEL_ERROR SNAnalyser::runChunkScript(std::string_view text, PropertyRecords&, ChunkPhase) {
  return runner_.call(text, items_);
}

QEL_Event SNAnalyser::itemEvent() const { return snPageType(scriptName()); }

WMAnalyser::WMAnalyser(const SessionContext& session)
    : ItemAnalyser(session, QEL_STORAGE_WM_SCRIPTS), runner_(name(), log_) {}

QEL_ERROR WMAnalyser::runChunkScript(std::string_view text, PropertyRecords&, ChunkPhase) {
  return runner_.call(text, session_.storages, items_);
}

QEL_Event WMAnalyser::itemEvent() const { return wmPageType(scriptName()); }

SEAAnalyser::SEAAnalyser(const SessionContext& session)
    : ExtendableAnalyser(session, QEL_STORAGE_SEA_SCRIPTS), runner_(name(), log_) {}

QEL_ERROR SEAAnalyser::runChunkScript(std::string_view text, PropertyRecords& out, ChunkPhase) {
  return runner_.call(text, session_.storages, out);
}

}  // namespace qel
