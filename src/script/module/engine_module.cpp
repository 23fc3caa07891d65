#include "script/module/engine_module.h"

#include <lua.hpp>

#include "engine/chunk_phase.h"
#include "engine/engine.h"
#include "script/html/html_parser_binding.h"
#include "script/module/functions.h"

namespace qel {
namespace {

// One member of a family of functions that differ in a parameter.
template <auto Family, auto Variant>
int variantOf(lua_State* L) {
  return Family(L, Variant);
}

int doNothing(lua_State*) { return 0; }

constexpr luaL_Reg kFunctions[] = {
    {"log", doNothing},
    {"set_data", variantOf<script::setItemData, EscapeMode::kNone>},
    {"set_url_data", variantOf<script::setItemData, EscapeMode::kUrl>},
    {"set_json_data", variantOf<script::setItemData, EscapeMode::kJson>},
    {"set_djson_data", variantOf<script::setItemData, EscapeMode::kDoubleJson>},
    {"match_url", variantOf<script::matchStorages, QueryKind::kUrlLists>},
    {"match_urlmask", variantOf<script::matchStorages, QueryKind::kUrlMasks>},
    {"match_keyword", variantOf<script::matchStorages, QueryKind::kKeywords>},
    {"add_cats_data", variantOf<script::updateCatsData, script::CatsUpdate::kAdd>},
    {"set_cats_data", variantOf<script::updateCatsData, script::CatsUpdate::kSet>},
    {"get_cats_index_weight", script::getCatsIndexWeight},
    {"check_cats_weight_threshold", script::checkCatsWeightThreshold},
    {"set_subst_info", script::setSubstInfo},
    {"require", script::require},
    {"clear_punctuation", script::clearPunctuation},
    {"remove_stop_words", script::removeStopWords},
    {"count_words", script::countWords},
    {"create_html_parser", createHtmlParser},
    {"decode_html_entities", script::decodeHtmlEntities},
    {},
};

struct Constant {
  const char* name;
  int value;
};

constexpr Constant kConstants[] = {
    {"qel_engine::VERSION_MAJOR", kVersionMajor},
    {"qel_engine::VERSION_MINOR", kVersionMinor},
    {"qel_engine::PT_CATEGORY", QEL_PT_CATEGORY},
    {"qel_engine::PT_SN", QEL_PT_SN},
    {"qel_engine::PT_SOURCE", QEL_PT_SOURCE},
    {"qel_engine::PT_SOURCE_DETAILS", QEL_PT_SOURCE_DETAILS},
    {"qel_engine::PT_CURRENT_USER_ID", QEL_PT_CURRENT_USER_ID},
    {"qel_engine::PT_DIRECTION", QEL_PT_DIRECTION},
    {"qel_engine::PT_SN_MESSAGE_ORDER_NUM", QEL_PT_SN_MESSAGE_ORDER_NUM},
    {"qel_engine::PT_SN_MESSAGE_ID", QEL_PT_SN_MESSAGE_ID},
    {"qel_engine::PT_SN_MESSAGE_STATUS", QEL_PT_SN_MESSAGE_STATUS},
    {"qel_engine::PT_SN_MESSAGE_DATE", QEL_PT_SN_MESSAGE_DATE},
    {"qel_engine::PT_SN_MESSAGE_SUBJECT", QEL_PT_SN_MESSAGE_SUBJECT},
    {"qel_engine::PT_SN_MESSAGE_BODY", QEL_PT_SN_MESSAGE_BODY},
    {"qel_engine::PT_FROM_ID", QEL_PT_FROM_ID},
    {"qel_engine::PT_FROM_PROFILE_URL", QEL_PT_FROM_PROFILE_URL},
    {"qel_engine::PT_FROM_NAME", QEL_PT_FROM_NAME},
    {"qel_engine::PT_FROM_FULL_NAME", QEL_PT_FROM_FULL_NAME},
    {"qel_engine::PT_FROM_EMAIL", QEL_PT_FROM_EMAIL},
    {"qel_engine::PT_TO_ID", QEL_PT_TO_ID},
    {"qel_engine::PT_TO_PROFILE_URL", QEL_PT_TO_PROFILE_URL},
    {"qel_engine::PT_TO_NAME", QEL_PT_TO_NAME},
    {"qel_engine::PT_TO_FULL_NAME", QEL_PT_TO_FULL_NAME},
    {"qel_engine::PT_TO_EMAIL", QEL_PT_TO_EMAIL},
    {"qel_engine::PT_DIRECTORY", QEL_PT_DIRECTORY},
    {"qel_engine::PT_SUB_DIRECTORY", QEL_PT_SUB_DIRECTORY},
    {"qel_engine::PT_RESERVED_1", QEL_PT_RESERVED_1},
    {"qel_engine::PT_RESERVED_2", QEL_PT_RESERVED_2},
    {"qel_engine::PT_RESERVED_3", QEL_PT_RESERVED_3},
    {"qel_engine::QEL_DIRECTION_UNKNOWN", QEL_DIRECTION_UNKNOWN},
    {"qel_engine::QEL_DIRECTION_IN", QEL_DIRECTION_IN},
    {"qel_engine::QEL_DIRECTION_OUT", QEL_DIRECTION_OUT},
    {"qel_engine::QEL_RESEARCH_CONTENT_1", QEL_RESEARCH_CONTENT_1},
    {"qel_engine::QEL_RESEARCH_CONTENT_2", QEL_RESEARCH_CONTENT_2},
    {"qel_engine::QEL_RESEARCH_CONTENT_3", QEL_RESEARCH_CONTENT_3},
    {"qel_engine::CHUNK_LAST", CHUNK_LAST},
    {"qel_engine::QEL_REASON_BASES", QEL_REASON_BASES},
    {"qel_engine::QEL_REASON_HEURISTIC", QEL_REASON_HEURISTIC},
    {"qel_engine::QEL_REASON_HEURISTIC_UNCERTAIN", QEL_REASON_HEURISTIC_UNCERTAIN},
};

}  // namespace

int luaopen_qel_engine(lua_State* L) {
  luaL_register(L, "qel_engine", kFunctions);
  const int module = lua_gettop(L);
  registerQelHtmlParser(L);
  for (const Constant& constant : kConstants) {
    lua_pushnumber(L, constant.value);
    lua_setglobal(L, constant.name);
  }
  lua_settop(L, module);
  return 1;
}

}  // namespace qel
