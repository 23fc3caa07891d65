#include "support/sample_scripts.h"

#include "support/script_base_writer.h"
#include "support/ufdb_writer.h"

namespace qel::test {
namespace {

constexpr char kPageType[] = "text/x-page-view";

// Scripts may share a state, so each entry point is named after its script.
std::string script(const std::string& id, const std::string& type, const std::string& arguments,
                   const std::string& body) {
  const std::string source = "local q = qel_engine\n_G['" + id + "'] = function(" + arguments +
                             ")\nif clear then return end\n" + body + "\nend\n";
  return registeredScript(id, source, id, type);
}

const char* chunkArguments(QEL_StrategyType strategy) {
  switch (strategy) {
    case QEL_STRATEGY_SN: return "data, items, clear";
    case QEL_STRATEGY_SEA: return "clear, data, storages, substs";
    case QEL_STRATEGY_WM: return "clear, data, storages, items";
    default: return "clear, data, storages, substs, cats, level, asap, phase, url";
  }
}

std::string sampleChunkBody(QEL_StrategyType strategy) {
  if (strategy == QEL_STRATEGY_SEA) return replacing("secret", "hidden!");
  if (strategy == QEL_STRATEGY_SN || strategy == QEL_STRATEGY_WM) {
    return R"(
      local item, consumed = 0, 0
      for at, text, after in data:gmatch('<b>()([^<]*)</b>()') do
        item, consumed = item + 1, after - 1
        q.set_data(items, item, _G['qel_engine::PT_SN_MESSAGE_SUBJECT'], 1, text, at - 1)
      end
      return {offset = consumed, is_work_done = false})";
  }
  return R"(
    local parser = q.create_html_parser()
    parser:parse(data, {on_text = function(text)
      text = icu.utf8.lower(q.decode_html_entities(text))
      for _, hit in ipairs(q.match_keyword(storages, text, #text) or {}) do
        q.add_cats_data(cats, hit.cat, hit.weight, 1, _G['qel_engine::QEL_REASON_HEURISTIC'])
      end
    end}, nil, true)
    )" + replacing("secret", "hidden!");
}

}  // namespace

std::string mainScript(const std::string& body) { return detectorScript("text/x-sn-main", body); }

std::string detectorScript(const std::string& id, const std::string& body) {
  return script(id, "detector", "url, data, kind", body);
}

std::string chunkScript(QEL_StrategyType strategy, const std::string& id, const std::string& body) {
  return script(id, "analyser", chunkArguments(strategy), body);
}

std::string urlScript(QEL_StrategyType strategy, const std::string& body) {
  return script(strategy == QEL_STRATEGY_AB ? "text/x-ab-env-analyser" : "text/x-cat-env-analyser",
                "analyser", "clear, url, storages, cats",
                body + "\nreturn {offset = 0, is_work_done = true}");
}

std::string replacing(const std::string& word, const std::string& replacement) {
  return "local word, replacement = '" + word + "', '" + replacement + "'" + R"(
    local consumed = 0
    while true do
      local first, last = data:find(word, consumed + 1, true)
      if not first then break end
      q.set_subst_info(substs, replacement, first - 1, #word)
      consumed = last
    end
    return {offset = math.max(consumed, #data - #word + 1), is_work_done = false})";
}

QEL_StorageType scriptStorageOf(QEL_StrategyType strategy) {
  switch (strategy) {
    case QEL_STRATEGY_SN: return QEL_STORAGE_SN_SCRIPTS;
    case QEL_STRATEGY_SEA: return QEL_STORAGE_SEA_SCRIPTS;
    case QEL_STRATEGY_WM: return QEL_STORAGE_WM_SCRIPTS;
    default: return QEL_STORAGE_CAT_SCRIPTS;
  }
}

void loadScripts(Engine& engine, QEL_StrategyType strategy,
                 const std::vector<std::string>& scripts) {
  if (strategy == QEL_STRATEGY_CAT) engine.load(QEL_STORAGE_URLS, UfdbWriter().bytes());
  engine.load(scriptStorageOf(strategy), scriptBase(scripts));
}

void loadChunkScript(Engine& engine, QEL_StrategyType strategy, const std::string& body) {
  loadScripts(engine, strategy,
              {mainScript("return '" + std::string(kPageType) + "'"),
               chunkScript(strategy, kPageType, body), urlScript(strategy, "")});
}

std::string sampleUrlBase() {
  return UfdbWriter()
      .blackUrl("listed.example", {{3, 100}})
      .whiteUrl("listed.example/help")
      .blackMask("*.bets.example", {{4, 100}})
      .keyword("jackpot", {{3, 100}})
      .bytes();
}

std::string sampleScriptBase(QEL_StrategyType strategy) {
  return scriptBase({mainScript("return url:find('skip', 1, true) and '' or 'text/x-site'"),
                     detectorScript("text/x-site", "return '" + std::string(kPageType) + "'"),
                     chunkScript(strategy, kPageType, sampleChunkBody(strategy)),
                     urlScript(strategy, R"(
         for _, hit in ipairs(#url > 0 and q.match_url(storages, url, #url) or {}) do
           if hit.cat > 0 then
             q.set_cats_data(cats, hit.cat, hit.weight, 1, _G['qel_engine::QEL_REASON_BASES'])
           end
         end)")});
}

void loadSampleBases(Engine& engine, QEL_StrategyType strategy) {
  engine.load(QEL_STORAGE_URLS, sampleUrlBase());
  if (strategy != QEL_STRATEGY_LEGACY) {
    engine.load(scriptStorageOf(strategy), sampleScriptBase(strategy));
  }
}

}  // namespace qel::test
