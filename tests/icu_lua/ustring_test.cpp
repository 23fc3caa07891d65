#include "icu_lua/expression_test.h"

#include <string>
#include <utility>

namespace qel::test {
namespace {

using Ustring = ExpressionTest;

TEST_F(Ustring, ConvertsFromAndToBytes) {
  expectValues({
      {R"(U('\255', 'windows-1251'), U'я':encode('koi8-r') == '\209')", "u'я' true"},
      {R"(U'a\255b', U(12))", "u'a\uFFFDb' u'12'"},
      {"U'€':rep(1000):encode() == ('€'):rep(1000), #U'a':encode('utf-32be')", "true 4"},
      {"U('a', 'no such set')", "nil 'U_FILE_ACCESS_ERROR'"},
      {"U'a':encode('no such set')", "error: U_FILE_ACCESS_ERROR"},
      {R"(U.unescape'\\u044F\\U0001F600\\x41\0b', U.unescape'a\\u12')", "u'я😀A' u''"},
      {R"(U.unescape(('\\uD800'):rep(100000)):len())", "100000"},
      {"U.fromraw(U'я😀':toraw()), #U'я😀':toraw()", "u'я😀' 6"},
      {"U.char(0x10FFFF, '65'):codepoint(1, -1)", "56319 57343 65"},
      {"U.char()", "u''"},
      {"U.char(65, 0xD800)", "nil 'preflight error:'"},
  });
  expectErrors({
      {"U.char(65, 0x110000)", "bad argument #2 to 'char' (invalid Unicode codepoint)"},
      {"U.char('x')", "bad argument #1 to 'char' (invalid Unicode codepoint)"},
      {"U.fromraw('abc')", "bad argument #1 to 'fromraw' (invalid length for a raw ustring)"},
      {"U.fromraw(12)", "bad argument #1 to 'fromraw' (string expected, got number)"},
  });
}

TEST_F(Ustring, EqualTextsAreOneValueUntilCollected) {
  expectValues({
      {"U'' == U.empty, U'a'.empty == U.empty, rawequal(U'ab', U'a' .. U'b')", "true true true"},
      {"U.isustring(U'a'), U.isustring('a'), U.isustring(io.stdout), U.isustring()",
       "true false false false"},
  });
  lua_.run("kept = U'a😀'; for i = 1, 100 do U(i) end; collectgarbage()");
  expectValues({{"U.poolsize()", "2 3"}});
}

TEST_F(Ustring, CutsByCodeUnitsAndCountsCodePoints) {
  expectValues({
      {"#U'a😀', U'😀':sub(1, 1):len(), U'😀':sub(1, 1):codepoint()", "2 1 55357"},
      {"U'a😀b':reverse()", "u'b😀a'"},
      {"U'a😀':sub(1, 2):reverse()", "nil 'U_INVALID_CHAR_FOUND'"},
      {"U'я😀':rep(2), U'a':rep(0), U'a':rep(-1), U'':rep(2147483647)", "u'я😀я😀' u'' u'' u''"},
      {"U'straße':upper(), U'ΐ':upper():len(), U'I':lower('tr'), U'I':lower({})",
       "u'STRASSE' 3 u'ı' u'i'"},
      {"U.tconcat({U'a', U'', U'b'}, U', '), U.tconcat({})", "u'a, , b' u''"},
      {"U.tconcat(setmetatable({U'a'}, {__index = {[2] = U'b'}}))", "u'ab'"},
  });
  expectErrors({
      {"U.tconcat({U'a', 'b'})", "bad argument #1 to 'tconcat' (all elements must be ustrings)"},
      {"U.tconcat({}, ',')", "bad argument #2 to 'tconcat' (expecting ustring)"},
      {"U'a' .. 'b'", "ustrings can only be concatenated to other ustrings"},
      {"getmetatable(U'a').__lt('a', 'b')", "ustrings can only be compared to other ustrings"},
      {"U.len(setmetatable({}, getmetatable(U'a')))",
       "bad argument #1 to 'len' (expecting ustring)"},
  });
}

TEST_F(Ustring, ComparesInCodePointOrder) {
  expectValues({
      {"U'Ａ' < U'😀', U'a' < U'a', U'a' <= U'a', U'b' <= U'a'", "true false true false"},
      {"U'a':lessthan(U'B'), U'a':lessthan(U'B', true), U'a':lessthan(U'B', false)",
       "false true false"},
      {"U'ß':equals(U'SS', true), U'a':equals(U'A', 1), U'a':lessorequal(U'A', true)",
       "true false true"},
  });
}

TEST_F(Ustring, Formats) {
  expectValues({
      {"U'😀%5d|%-4x|%+i|%.2f|%%':format(42, 255, 7, 3)", "u'😀   42|ff  |+7|3.00|%'"},
      {"U'%3c|%-3c|%3c|%-3c|':format(0x20AC, 65, 0x1F600, 0x1F600)", "u'  €|A  |  😀|😀  |'"},
      {"U'%c':format(0):codepoint(1, -1)", "0"},
      {"U'%9.1s':format(U'яя')", "u'яя'"},
      {R"(U'%q':format(U'я\0\n"\\'))", "u'\"я\\000\\\n\\\"\\\\\"'"},
      {"#U'%+99.99f':format(2147483647)", "111"},
  });
  expectErrors({
      {"U'a%':format()", "invalid option to 'format'"},
      {"U'%S':format(1)", "invalid option to 'format'"},
      {"U'%------d':format(1)", "invalid format (repeated flags)"},
      {"U'%.100d':format(1)", "invalid format (width or precision too long)"},
      {"U.format(U'%d')", "bad argument #2 to 'format' (number expected, got no value)"},
      {"U.format(U'%s', 'a')", "bad argument #2 to 'format' (expecting ustring)"},
  });
}

TEST_F(Ustring, FormatsAnyIntegerAsACharacter) {
  // ICU's %C writes the integer's low 16 bits as one unit; a supplementary character stays whole.
  const std::pair<const char*, const char*> cases[] = {
      {"65", "65"},
      {"0", "0"},
      {"0xD800", "55296"},
      {"0xDFFF", "57343"},
      {"0xFFFF", "65535"},
      {"0x10000", "55296 56320"},
      {"0x10FFFF", "56319 57343"},
      {"0x110000", "0"},
      {"0x110041", "65"},
      {"0x7FFFFFFF", "65535"},
      {"-1", "65535"},
      {"-0xFFBF", "65"},
      {"-2147483647 - 1", "0"},
  };
  for (const auto& [integer, units] : cases) {
    expectValues({{"U'%c':format(" + std::string(integer) + "):codepoint(1, -1)", units}});
  }
  expectValues({{"U'%3c|%-2c|%03c':format(-0xFFBF, 0x110041, 0x10000):codepoint(1, -1)",
                 "32 32 65 124 65 32 124 48 48 55296 56320"}});
}

}  // namespace
}  // namespace qel::test
