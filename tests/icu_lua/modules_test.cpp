#include "icu_lua/expression_test.h"

namespace qel::test {
namespace {

using Modules = ExpressionTest;

TEST_F(Modules, AreRegisteredUnderTheirDottedNames) {
  expectValues({
      {"icu._VERSION, require'icu' == icu, require'icu.utf8' == icu.utf8", "'58.2' true true"},
      {"require'icu.ustring' == icu.ustring, require'icu.normalizer' == icu.normalizer",
       "true true"},
  });
  lua_register(lua_.get(), "openNormalizer", luaopen_icu_normalizer);
  lua_.run("require = nil");
  expectErrors(
      {{"openNormalizer()", "library depends on the \"require\" function, which is missing"}});
}

TEST_F(Modules, ConvertBetweenCharacterSets) {
  expectValues({
      {R"(icu.convert('\255', 'windows-1251', 'utf-8'), icu.convert(''), icu.convert('a'))",
       "'я' '' 'a'"},
      {"icu.convert('ab', nil, 'utf-32be') == '\\0\\0\\0a\\0\\0\\0b'", "true"},
      {"icu.convert('a', 'no such set')", "nil 'U_FILE_ACCESS_ERROR'"},
  });
  expectErrors({{"icu.defaultencoding(nil)",
                 "bad argument #1 to 'defaultencoding' (string expected, got nil)"}});
}

TEST_F(Modules, DefaultLocaleFeedsCaseMapping) {
  lua_.run("before = icu.defaultlocale()");
  expectValues({{"icu.defaultlocale('tr-TR'), icu.defaultlocale(), utf8.upper('i')",
                 "'tr_TR' 'tr_TR' 'İ'"}});
  lua_.run("icu.defaultlocale(before)");
}

TEST_F(Modules, Normalise) {
  lua_.run("composed, accent = U.char(0xE9), U.char(0x301); decomposed = U'e' .. accent");
  expectValues({
      {"N.normalize(decomposed) == composed, N.normalize(composed, 'nfd') == decomposed",
       "true true"},
      {"N.normalize(U'ﬁ'), N.normalize(U'ﬁ', 'nfkc'), #N.normalize(U'ﬁ' .. composed, 'nfkd')",
       "u'ﬁ' u'fi' 4"},
      {"N.normalize(decomposed, 'none') == decomposed, N.normalize(U'') == U.empty", "true true"},
      {"N.quickcheck(composed, 'nfd'), N.quickcheck(composed, 'fcd'), N.quickcheck(accent)",
       "'no' 'yes' 'maybe'"},
      {"N.isnormalized(decomposed), N.isnormalized(decomposed, 'nfd')", "false true"},
      {"N.concat(U'e', accent) == composed, N.concat(U'e', accent, 'nfd') == decomposed",
       "true true"},
      {"N.equals(composed, decomposed), N.lessthan(composed, decomposed), "
       "N.lessorequal(composed, decomposed)",
       "true false true"},
      {"N.equals(U'e', U'E'), N.equals(U'e', U'E', N.COMPARE_IGNORE_CASE + N.INPUT_IS_FCD)",
       "false true"},
      {"N.lessthan(U'Ａ', U'😀'), N.lessthan(U'Ａ', U'😀', N.COMPARE_CODE_POINT_ORDER)",
       "false true"},
  });
  expectErrors({
      {"N.normalize(U'a', 'nfx')", "bad argument #2 to 'normalize' (invalid option 'nfx')"},
      {"N.concat(U'a', 'b')", "bad argument #2 to 'concat' (expecting ustring)"},
  });
}

TEST_F(Modules, CutAsciiAsLuaDoes) {
  EXPECT_EQ(lua_.run(R"lua(
    local s = 'twelve bytes'
    local bounds = {-2147483647, -13, -12, -9, -1, 0, 1, 2, 9, 12, 13, 2147483647}
    for _, i in ipairs(bounds) do
      for _, j in ipairs(bounds) do
        local bytes = show(s:byte(i, j))
        if utf8.sub(s, i, j) ~= s:sub(i, j) or U(s):sub(i, j) ~= U(s:sub(i, j)) or
           show(utf8.codepoint(s, i, j)) ~= bytes or show(U(s):codepoint(i, j)) ~= bytes then
          return show(i, j)
        end
      end
    end
    return 'agreed')lua"),
            "agreed");
}

TEST_F(Modules, RefuseHugeResults) {
  expectErrors({
      {"utf8.rep('abc', 2147483647)", "resulting string too large"},
      {"U'a':rep(2147483647)", "resulting string too large"},
      {"utf8.codepoint(('a'):rep(100000), 1, -1)", "stack overflow (string slice too long)"},
      {"U'a':rep(100000):codepoint(1, -1)", "stack overflow (string slice too long)"},
  });
}

// Each call may fail, but only with a message. The sanitizers see the rest.
TEST_F(Modules, SurviveAnyArguments) {
  EXPECT_EQ(lua_.run(R"lua(
    local values = {nil, true, 0, -1, 2147483647, -2147483647 - 1, '', '%c%99.99g%s', '\240\159',
                    U'', U'%#99.99o%c%q', U'😀':sub(2), U'😀':sub(1, 1), type, io.stdout,
                    setmetatable({}, getmetatable(U''))}
    local count, functions = 16, {}
    for _, module in ipairs{utf8, U, N, getmetatable(U''), {icu.convert}} do
      for _, f in pairs(module) do
        if type(f) == 'function' then functions[#functions + 1] = f end
      end
    end
    math.randomseed(3)
    for _, f in ipairs(functions) do
      for i = 0, count * count - 1 do
        local ok, message = pcall(f, values[i % count + 1], values[i / count + 1],
                                  values[math.random(count)], values[math.random(count)])
        if not ok and type(message) ~= 'string' then return show(i, message) end
      end
    end
    return #functions)lua"),
            "58");
}

}  // namespace
}  // namespace qel::test
