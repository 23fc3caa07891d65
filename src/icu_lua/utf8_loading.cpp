// Loading chunks that may begin with a byte-order mark.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "icu_lua/lua_values.h"
#include "icu_lua/utf8_functions.h"

namespace qel::icu_lua::utf8 {
namespace {

constexpr char kPrecompiledMark = LUA_SIGNATURE[0];

// The functions that load push the chunk and answer true, or push a message and answer false.
bool load(lua_State* lua, std::string_view chunk, const char* name) {
  return luaL_loadbuffer(lua, chunk.data(), chunk.size(), name) == 0;
}

std::string_view chunkOfFile(std::string_view content) {
  const auto skip = [&](size_t count) { content.remove_prefix(std::min(count, content.size())); };
  if (content.starts_with(kByteOrderMark.front())) skip(kByteOrderMark.size());
  if (content.starts_with('#')) {
    // In source text the line break stays, so that line numbers are right.
    skip(content.find('\n'));
    if (content.size() > 1 && content[1] == kPrecompiledMark) skip(1);
  }
  return content;
}

bool loadFromPath(lua_State* lua, const char* path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (!file) {
    lua_pushfstring(lua, "could not open %s", path);
    return false;
  }
  std::string content;
  char piece[BUFSIZ];
  while (const size_t size = std::fread(piece, 1, sizeof piece, file.get())) {
    content.append(piece, size);
    if (content.size() > kMaxTextBytes) break;
  }
  if (std::ferror(file.get()) || content.size() > kMaxTextBytes) {
    lua_pushfstring(lua, "unable to read from %s", path);
    return false;
  }
  return load(lua, chunkOfFile(content), path);
}

int functionOrFailure(lua_State* lua, bool loaded) {
  if (loaded) return 1;
  lua_pushnil(lua);
  lua_insert(lua, -2);
  return 2;
}

}  // namespace

int loadString(lua_State* lua) {
  std::string_view chunk = checkString(lua, 1);
  if (chunk.starts_with(kByteOrderMark)) chunk.remove_prefix(kByteOrderMark.size());
  return functionOrFailure(lua, load(lua, chunk, luaL_optstring(lua, 2, "?")));
}

int loadFile(lua_State* lua) {
  return functionOrFailure(lua, loadFromPath(lua, luaL_checkstring(lua, 1)));
}

int doFile(lua_State* lua) {
  const int base = lua_gettop(lua);
  if (!loadFromPath(lua, luaL_checkstring(lua, 1))) return lua_error(lua);
  lua_call(lua, 0, LUA_MULTRET);
  return lua_gettop(lua) - base;
}

}  // namespace qel::icu_lua::utf8
