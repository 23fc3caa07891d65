// The functions of the qel_engine module. Each answers how many results it has pushed.
//
// Given a missing or unfit argument, a function returns nothing and changes nothing. Only the three
// text functions raise an error instead.
#pragma once

#include "engine/escapes.h"
#include "engine/storage.h"

struct lua_State;

namespace qel::script {

// record_functions.cpp
int setItemData(lua_State* L, EscapeMode escapeMode);
int setSubstInfo(lua_State* L);

// storage_functions.cpp
int matchStorages(lua_State* L, QueryKind kind);
int removeStopWords(lua_State* L);
int require(lua_State* L);

// category_functions.cpp
enum class CatsUpdate { kAdd = 1, kSet = 2 };
int updateCatsData(lua_State* L, CatsUpdate update);
int getCatsIndexWeight(lua_State* L);
int checkCatsWeightThreshold(lua_State* L);

// text_functions.cpp
int clearPunctuation(lua_State* L);
int countWords(lua_State* L);
int decodeHtmlEntities(lua_State* L);

}  // namespace qel::script
