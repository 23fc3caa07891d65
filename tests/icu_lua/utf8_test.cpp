#include "icu_lua/expression_test.h"
#include "support/temp_dir.h"

namespace qel::test {
namespace {

using Utf8 = ExpressionTest;

TEST_F(Utf8, CutsAtWholeCharacters) {
  expectValues({
      {"utf8.sub('aé😀b', 2, 4), utf8.sub('aé😀b', -3, -2), utf8.sub('é')", "'é😀' '😀' 'é'"},
      {"utf8.sub('a😀', 1, 2), utf8.sub('a😀', 3), utf8.sub('a😀', -1)", "'a' '😀' '😀'"},
      {R"(utf8.sub('a\226\130b', 2, 2) == '\226\130')", "true"},
      {"utf8.codepoint('é😀b')", "233"},
      {"utf8.codepoint('é😀b', 2)", "55357 56832"},
      {"utf8.codepoint('é😀b', 3, 99)", "56832 98"},
      {"utf8.codepoint('é😀b', -99, -3)", "233 55357 56832"},
      {"utf8.codepoint('é😀b', 5)", ""},
  });
}

TEST_F(Utf8, CountsAndReversesByLeadBytes) {
  expectValues({
      {R"(utf8.len('€😀'), utf8.len('\195\40'), utf8.len('\128\128'))", "2 2 0"},
      {"utf8.reverse('a€😀'), utf8.rep('é', 2), utf8.rep('é', -1)", "'😀€a' 'éé' ''"},
      {R"(utf8.reverse('\128\129a\130b') == 'ba\130\128\129')", "true"},
  });
}

TEST_F(Utf8, ConvertsAndCompares) {
  expectValues({
      {"utf8.upper('straße'), utf8.lower('IЯ', 'tr'), utf8.upper('')", "'STRASSE' 'ıя' ''"},
      {R"(utf8.upper('a\255'))", "nil 'U_INVALID_CHAR_FOUND'"},
      {"utf8.upper('ΐ')", "nil 'U_BUFFER_OVERFLOW_ERROR'"},
      {R"(utf8.unescape('\\u20AC\\uD83D\\uDE00'), utf8.unescape('a\\u1'))", "'€😀' ''"},
      {R"(utf8.unescape('\\uD800'))", "nil 'U_INVALID_CHAR_FOUND'"},
      {"utf8.char(65, 0xE9, 0xD800, 0x10FFFF)", "'Aé\xED\xA0\x80\xF4\x8F\xBF\xBF'"},
      {R"(utf8.lessthan('Ａ', '😀'), utf8.lessorequal('b', 'a'), utf8.equals('\255', '\254'))",
       "true false true"},
  });
  expectErrors({
      {"utf8.char(-1)", "bad argument #1 to 'char' (expecting positive number)"},
      {"utf8.char(0, 0x110000)", "bad argument #2 to 'char' (invalid codepoint)"},
  });
}

TEST_F(Utf8, Formats) {
  expectValues({
      {"utf8.format('%05d|%x|%u|%.1e|%%', -42, -1, -1, 1500)",
       "'-0042|ffffffff|4294967295|1.5e+03|%'"},
      {"utf8.format('%5c|%4s|%.2s|%q', 0x20AC, 'é', 'abc', 'é\\0')", "'€|  é|ab|\"é\\000\"'"},
      {"#utf8.format('%5s', ('a\\0'):rep(500)), #utf8.format('%.99s', ('a'):rep(500))", "1000 99"},
      {"#utf8.format('%+99.99f', 2147483647)", "111"},
  });
  expectErrors({
      {"utf8.format('%')", "invalid option to 'format'"},
      {"utf8.format('%n', 1)", "invalid option to 'format'"},
      {"utf8.format('%100d', 1)", "invalid format (width or precision too long)"},
      {"utf8.format('%c', 0x110000)", "bad argument #2 to 'format' (invalid codepoint)"},
  });
}

TEST_F(Utf8, LoadsChunksBehindAByteOrderMark) {
  const TempDir dir;
  lua_.set("dir", dir.path());
  lua_.set("marked", dir.write("marked",
                               "\xEF\xBB\xBF#!lua\nreturn debug.getinfo(1).currentline, "
                               "debug.getinfo(1).source == marked"));
  const std::string bytecode = lua_.run("return string.dump(function() return 7 end)");
  lua_.set("compiled", dir.write("compiled", "#!lua\n" + bytecode));
  lua_.set("truncated", dir.write("truncated", "\xEF"));
  lua_.set("broken", dir.write("broken", "x = = 1"));
  expectValues({
      {"utf8.bom, utf8.loadstring(utf8.bom .. 'return 1')()", "'\xEF\xBB\xBF' 1"},
      {"utf8.loadstring('=')", "nil '[string \"?\"]:1: unexpected symbol near '=''"},
      {"utf8.loadstring('=', '=name')", "nil 'name:1: unexpected symbol near '=''"},
      {"utf8.dofile(marked)", "2 true"},
      {"utf8.loadfile(compiled)(), utf8.dofile(truncated)", "7"},
      {"select(2, utf8.loadfile(broken)):match(':1: .*')", "':1: unexpected symbol near '=''"},
      {"utf8.loadfile(dir)", "nil 'unable to read from " + dir.path() + "'"},
      {"utf8.loadfile('no/file')", "nil 'could not open no/file'"},
      {"utf8.dofile('no/file')", "error: could not open no/file"},
  });
}

}  // namespace
}  // namespace qel::test
