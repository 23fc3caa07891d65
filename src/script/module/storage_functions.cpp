// The functions that ask databases: for URLs, keywords, stop words and other scripts.

#include <algorithm>
#include <string>

#include "script/log_holder.h"
#include "script/module/arguments.h"
#include "script/module/functions.h"
#include "script/script_lookup.h"

namespace qel::script {
namespace {

enum QueryArgument { kStorages = 1, kText, kLength };

struct Query {
  const StorageList& storages;
  std::string_view text;
};

std::optional<Query> readQuery(lua_State* L, QueryKind kind) {
  const auto* storages = toHandle<const StorageList>(L, kStorages);
  const int32_t length = numberOrZero(L, kLength);
  if (!storages || length <= 0) return std::nullopt;

  // A copy is converted, so that a number given as the text can be returned as a number.
  lua_pushvalue(L, kText);
  const std::optional<std::string_view> text = toBytes(L, -1);
  if (!text) return std::nullopt;
  // A URL is always looked up whole.
  return Query{*storages, kind == QueryKind::kKeywords ? text->substr(0, length) : *text};
}

QueryResults askUntilAnswered(const Query& query, QEL_StorageType type, QueryKind kind) {
  QueryResults hits;
  for (ZStorage* storage : query.storages) {
    if (storage->getType() == type && storage->query(query.text, kind, hits) == QEL_OK) break;
  }
  return hits;
}

void pushHit(lua_State* L, const QueryResultEntry& hit) {
  const std::pair<const char*, int32_t> numbers[] = {{"cat", hit.category},
                                                     {"weight", hit.weight},
                                                     {"pos_begin", hit.begin},
                                                     {"pos_end", hit.end}};
  lua_createtable(L, 0, std::ssize(numbers) + 1);
  for (const auto& [name, value] : numbers) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
  }
  pushBytes(L, hit.text);
  lua_setfield(L, -2, "data");
}

// The hits may overlap, and come in any order.
std::string withoutHits(std::string_view text, QueryResults hits) {
  std::ranges::sort(hits, {}, &QueryResultEntry::begin);
  std::string kept;
  size_t position = 0;
  for (const QueryResultEntry& hit : hits) {
    const size_t begin = hit.begin;
    const size_t end = hit.end;
    if (begin >= end || end > text.size()) continue;
    if (position < begin) kept += text.substr(position, begin - position);
    position = std::max(position, end);
  }
  kept += text.substr(position);
  return kept;
}

}  // namespace

int matchStorages(lua_State* L, QueryKind kind) {
  const std::optional<Query> query = readQuery(L, kind);
  if (!query) return 0;
  const QueryResults hits = askUntilAnswered(*query, QEL_STORAGE_URLS, kind);
  if (hits.empty()) return 0;

  lua_createtable(L, static_cast<int>(hits.size()), 0);
  int count = 0;
  for (const QueryResultEntry& hit : hits) {
    pushHit(L, hit);
    lua_rawseti(L, -2, ++count);
  }
  return 1;
}

int removeStopWords(lua_State* L) {
  const std::optional<Query> query = readQuery(L, QueryKind::kKeywords);
  if (!query) return 0;
  QueryResults hits = askUntilAnswered(*query, QEL_STORAGE_STOP_WORDS, QueryKind::kKeywords);
  if (hits.empty()) {
    lua_pushvalue(L, kText);
  } else {
    pushBytes(L, withoutHits(query->text, std::move(hits)));
  }
  return 1;
}

int require(lua_State* L) {
  const Logger log = scriptLog(L);
  const auto* db = toHandle<const ScriptLookup>(L, 1);
  const char* name = toText(L, 2);
  if (!db || !name) return 0;

  const ScriptRecord* record = nullptr;
  if (db->getScriptInfo(name, record) != QEL_OK) {
    log.debug("->[LUA LOG]: script not found\n");
  } else if (!luaSucceeded(luaL_loadbuffer(L, record->dump.data(), record->dump.size(), name))) {
    log.debug("->[LUA LOG]: failed to load buffer\n");
  } else if (!luaSucceeded(lua_pcall(L, 0, 0, 0))) {
    log.debug("->[LUA LOG]: failed to interpret buffer\n");
  }
  return 0;
}

}  // namespace qel::script
