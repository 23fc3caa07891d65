// The functions on a single string.

#include "script/lua_stack.h"
#include "script/module/functions.h"
#include "script/module/html_entities.h"
#include "script/module/words.h"

namespace qel::script {
namespace {

std::string_view checkedString(lua_State* L) {
  luaL_checkstring(L, 1);
  return *toBytes(L, 1);
}

}  // namespace

int clearPunctuation(lua_State* L) {
  pushBytes(L, qel::clearPunctuation(checkedString(L)));
  return 1;
}

int countWords(lua_State* L) {
  const WordCount count = countWordsAndSeparators(checkedString(L));
  lua_pushinteger(L, count.words);
  lua_pushinteger(L, count.separators);
  return 2;
}

int decodeHtmlEntities(lua_State* L) {
  pushBytes(L, qel::decodeHtmlEntities(checkedString(L)));
  return 1;
}

}  // namespace qel::script
