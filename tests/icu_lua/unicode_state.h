#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "icu_lua/modules.h"

namespace qel::test {

// A Lua state with the standard libraries and the four modules, which chunks know as `icu`,
// `utf8`, `U` and `N`.
class UnicodeState {
 public:
  UnicodeState() {
    luaL_openlibs(get());
    for (const auto open :
         {luaopen_icu, luaopen_icu_utf8, luaopen_icu_ustring, luaopen_icu_normalizer}) {
      lua_pushcfunction(get(), open);
      lua_call(get(), 0, 0);
    }
    run(kPrelude);
  }

  lua_State* get() const { return lua_.get(); }

  void set(const char* name, std::string_view value) const {
    lua_pushlstring(get(), value.data(), value.size());
    lua_setglobal(get(), name);
  }

  // The text that the chunk returns, or "error: " and its message.
  std::string run(std::string_view chunk) const {
    const bool failed =
        luaL_loadbuffer(get(), chunk.data(), chunk.size(), "=test") || lua_pcall(get(), 0, 1, 0);
    size_t size = 0;
    const char* text = lua_tolstring(get(), -1, &size);
    const std::string result(text ? text : "", size);
    lua_pop(get(), 1);
    return failed ? "error: " + result : result;
  }

  // All values of the expression, with strings as 'text' and ustrings as u'text'.
  std::string evaluate(std::string_view expression) const {
    return run("return show(" + std::string(expression) + ")");
  }

 private:
  static constexpr std::string_view kPrelude = R"lua(
    utf8, U, N = icu.utf8, icu.ustring, icu.normalizer

    function show(...)
      local shown = {}
      for i = 1, select('#', ...) do
        local value = select(i, ...)
        if type(value) == 'string' then
          shown[i] = "'" .. value .. "'"
        elseif U.isustring(value) then
          shown[i] = "u'" .. tostring(value) .. "'"
        else
          shown[i] = tostring(value)
        end
      end
      return table.concat(shown, ' ')
    end

    -- The values of every round of an iterator, in one list.
    function all(iterator)
      local values = {}
      for round in function() local round = {iterator()}; return round[1] and round end do
        for _, value in ipairs(round) do values[#values + 1] = value end
      end
      return unpack(values)
    end
  )lua";

  std::unique_ptr<lua_State, void (*)(lua_State*)> lua_{luaL_newstate(), lua_close};
};

}  // namespace qel::test
