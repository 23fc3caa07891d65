#include "pipeline/analysers/analyser_factory.h"

#include <type_traits>

#include "pipeline/analysers/category_analysers.h"
#include "pipeline/analysers/http_body_analyser.h"
#include "pipeline/analysers/http_head_analyser.h"
#include "pipeline/analysers/item_analysers.h"
#include "pipeline/analysers/small_analysers.h"

namespace qel::Factory {
namespace {

// Each analyser is given what its constructor takes.
template <class Analyser>
std::unique_ptr<QELAnalyser> build(const SessionContext& session, ZCategorizer* categorizer,
                                   lua_State* state) {
  if constexpr (std::is_constructible_v<Analyser, const SessionContext&, ZCategorizer*>) {
    return std::make_unique<Analyser>(session, categorizer);
  } else if constexpr (std::is_constructible_v<Analyser, const SessionContext&, lua_State*>) {
    return std::make_unique<Analyser>(session, state);
  } else {
    return std::make_unique<Analyser>(session);
  }
}

struct Row {
  std::string_view name;
  decltype(&build<TextAnalyser>) make;
  LogFormat<> line;
};

constexpr Row kAnalysers[] = {
    {"dummy_content", build<DummyContentAnalyser>, "Factory creates dummy analyser\n"},
    {"dummy_env", build<DummyEnvAnalyser>, "Factory creates dummy analyser\n"},
    {"wblist", build<WBListAnalyser>, "Factory creates wblist analyser\n"},
    {"text", build<TextAnalyser>, "Factory creates text analyser\n"},
    {"mask", build<MaskAnalyser>, "Factory creates mask analyser\n"},
    {"http_head", build<HttpHeadAnalyser>, "Factory creates http head analyser\n"},
    {"http_body", build<HttpBodyAnalyser>, "Factory creates http body analyser\n"},
    {"sn", build<SNAnalyser>, "Factory creates sn analyser\n"},
    {"cat", build<CATAnalyser>, "Factory creates cat analyser\n"},
    {"ab", build<AbAnalyser>, "Factory creates ab analyser\n"},
    {"sea", build<SEAAnalyser>, "Factory creates sea analyser\n"},
    {"wm", build<WMAnalyser>, "Factory creates wm analyser\n"},
};

std::unique_ptr<QELAnalyser> create(const SessionContext& session, std::string_view name,
                                    ZCategorizer* categorizer, lua_State* state) {
  for (const Row& row : kAnalysers) {
    if (row.name != name) continue;
    session.engine.m_log.debug(row.line);
    return row.make(session, categorizer, state);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<QELAnalyser> createAnalyser(const SessionContext& session,
                                            ZCategorizer* categorizer, std::string_view name) {
  return create(session, name, categorizer, nullptr);
}

std::unique_ptr<QELAnalyser> createScriptAnalyser(const SessionContext& session,
                                                  std::string_view name, lua_State* state) {
  return name == "cat" || name == "sn" ? create(session, name, nullptr, state) : nullptr;
}

}  // namespace qel::Factory
