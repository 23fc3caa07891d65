#include "icu_lua/expression_test.h"

namespace qel::test {
namespace {

class Patterns : public ExpressionTest {
 protected:
  // In these rows `M` is either module, `T` makes one of its texts, and ustrings show as strings.
  void expectOfBoth(std::initializer_list<Row> rows) {
    lua_.run(R"lua(
      function plain(...)
        local values = {...}
        for i, value in pairs(values) do
          if U.isustring(value) then values[i] = tostring(value) end
        end
        return unpack(values, 1, select('#', ...))
      end)lua");
    for (const char* module : {"M, T = utf8, tostring", "M, T = U, U"}) {
      SCOPED_TRACE(module);
      lua_.run(module);
      for (const Row& row : rows) expectValues({{"plain(" + row.expression + ")", row.outcome}});
    }
  }
};

TEST_F(Patterns, AgreeWithLuasOwnOnAscii) {
  // Left out are the stated differences: a frontier's set that holds NUL or its complement does
  // not, "%!", `[]`, and what a function or a table of gsub is given.
  EXPECT_EQ(lua_.run(R"lua(
    local items = {'a', 'b', 'a', '.', '%a', '%d', '%s', '%W', '%p', '%l', '%U', '%x', '%c', '%%',
                   '%(', '1', ' ', '$', '^', ']', '[ab]', '[^a]', '[a-c1]', '[%d%s]', '[^%a-]',
                   '[%]a]', '[a-]', '[-1]'}
    local quantifiers = {'', '', '', '*', '+', '-', '?'}
    local others = {'()', '%b()', '%baa', '%f[%w]', '%f[^a]', '%1', '%2', '*', '-'}
    local letters = {'a', 'a', 'b', 'B', '1', ' ', '(', ')', '%', '$', '^', ']', '-', '\n'}
    local function any(list) return list[math.random(#list)] end
    local function sequence(depth)
      local text = ''
      for _ = 1, math.random(0, 3) do
        local kind = math.random(10)
        if kind <= 2 and depth < 2 then text = text .. '(' .. sequence(depth + 1) .. ')'
        elseif kind == 3 then text = text .. any(others)
        else text = text .. any(items) .. any(quantifiers) end
      end
      return text
    end
    local calls = {
      function(M, s, p, n) return M.find(s, p, n) end,
      function(M, s, p, n) return M.match(s, p, n) end,
      function(M, s, p) return all(M.gmatch(s, p)) end,
      function(M, s, p, n, r) return M.gsub(s, p, r) end,
      function(M, s, p, n, r) return M.gsub(s, p, r, n) end,
    }
    local function outcome(...) return (show(pcall(...)):gsub("u'", "'"):gsub('^false.*', '')) end
    math.randomseed(1)
    local found = 0
    for _ = 1, 4000 do
      local p = any{'', '', '', '^'} .. sequence(0) .. any{'', '', '', '$'}
      local s = ''
      for _ = 1, math.random(0, 12) do s = s .. any(letters) end
      local n = math.random(-14, 14)
      local r = p:find('()', 1, true) and '<%0>' or any{'', '<%0>', '%1%1', '%2'}
      for index, call in ipairs(calls) do
        local expected = outcome(call, string, s, p, n, r)
        if expected ~= outcome(call, utf8, s, p, n, r) or
           expected ~= outcome(call, U, U(s), U(p), n, U(r)) then
          return show(index, s, p, n, r, expected)
        end
        if index == 1 and expected:find('^true %d') then found = found + 1 end
      end
    end
    return found > 1000 and 'agreed' or 'too few matches')lua"),
            "agreed");
}

TEST_F(Patterns, ReadIllFormedUtf8AsItsDecodedText) {
  EXPECT_EQ(lua_.run(R"lua(
    local pieces = {'a', 'markup <b>', 'é', '€', '😀', '\128', '\195', '\226\130', '\240\159\152',
                    '\237\160\128', '\192\175', '\244\144\128\128', '\255', '\0'}
    local patterns = {'().()', '.*()a', '().-()😀', '()[^a]+()[€😀]', '()%f[%!a]', '(.).-%1()',
                      '()\239\191\189+()', '()%!A?()$', '()%bé€()', 'a()'}
    local function positions(...)
      local kept = {}
      for _, value in ipairs{...} do kept[#kept + 1] = type(value) == 'number' and value or '-' end
      return table.concat(kept, ' ')
    end
    math.randomseed(2)
    for _ = 1, 600 do
      local s = ''
      for _ = 1, math.random(0, 8) do s = s .. pieces[math.random(#pieces)] end
      local u, init = U(s), math.random(-20, 20)
      if show(utf8.codepoint(s, 1, -1)) ~= show(u:codepoint(1, -1)) then return show(s) end
      for _, p in ipairs(patterns) do
        if positions(utf8.find(s, p, init)) ~= positions(u:find(U(p), init)) or
           positions(all(utf8.gmatch(s, p))) ~= positions(all(u:gmatch(U(p)))) or
           utf8.gsub(s, p, '%0') ~= s then
          return show(s, p, init)
        end
      end
    end
    return 'agreed')lua"),
            "agreed");
}

TEST_F(Patterns, MatchCodePointsAndCountCodeUnits) {
  expectOfBoth({
      {"M.find(T'é😀x', T'😀')", "2 3"},
      {"M.find(T'é😀x', T'()(.)()x')", "2 4 2 '😀' 4"},
      {"M.find(T'😀', T'', 100)", "3 2"},
      {"M.find(T'😀x', T'x', 2)", "3 3"},
      {"M.find(T'😀x', T'.*()..', 2)", "2 3 2"},
      {"M.find(T'abc', T'.', -2147483647 - 1)", "1 1"},
      {"M.find(T'abc', T'.', 2147483647)", "nil"},
      {"M.match(T'😀😀😀', T'(.*)(.)')", "'😀😀' '😀'"},
      {"M.match(T'a😁😃я', T'[😀-😂а-я]+')", "'😁'"},
      {"M.match(T'x«a«b»»y', T'%b«»')", "'«a«b»»'"},
      {"M.match(T'aя😀я😀', T'(..)%1')", "'я😀'"},
      {"M.gsub(T'é😀', T'', T'-')", "'-é-😀-' 3"},
      {"all(M.gmatch(T'é😀', T'()'))", "1 2 4"},
  });
}

TEST_F(Patterns, KnowPlainAndUnicodeClasses) {
  expectOfBoth({
      {"M.match(T'٠é\u00A0', T'[%d%a%s%w%p]')", "nil"},
      {"M.match(T'٠é', T'%D%A')", "'٠é'"},
      {"M.match(T'я\\1٠я«\u2003Я٠Ａ\\0', T'^%!a%!c%!d%!l%!p%!s%!u%!w%!x%!z$') ~= nil", "true"},
      {"M.match(T'Яя٠', T'%!L%!U%!A')", "'Яя٠'"},
      {"M.match(T'я٠ —!', T'%!W+')", "' —!'"},
      {"M.match(T'я٠-Q', T'[^%!l][%!d-]%!Q')", "'٠-Q'"},
      {"M.match(T'a]!', T'[%!]')", "'!'"},
  });
}

TEST_F(Patterns, DifferFromLuasOwnWhereDocumented) {
  expectOfBoth({
      {"M.find(T'a]', T'[]')", "nil"},
      {"M.match(T'a]', T'[^]]')", "'a]'"},
      {"M.find(T'a', T'%f[%z]')", "nil"},
      {"M.find(T'a', T'%f[%Z]')", "1 0"},
      {"M.find(T'ab', T'%f[%W]')", "3 2"},
      {"M.find(T'a\\0b', T'\\0.')", "2 3"},
      {"M.gsub(T'ab', T'()(a)', T'[%1%2]')", "'[a]b' 1"},
      {"M.gsub(T'ab', T'()(a)', function(p, a) return a .. p .. a end)", "'aab' 1"},
      {"M.gsub(T'ab', T'(a)b', {[T'a'] = T'capture', [T'ab'] = T'whole'})", "'whole' 1"},
      {"M.gsub(T'alo', T'(.', {[T'a'] = T'x'})", "'xlo' 3"},
      {"M.gsub(T'ab', T'.', function(c) return c == T'a' and T'x' end)", "'xb' 2"},
      {"M.gsub(T'ab', T'a', T'%')", "'%b' 1"},
      {"M.gsub(T'ab', T'x', true)", "'ab' 0"},
  });
  expectValues({
      {"utf8.gsub('a', 'a', '%%1%x')", "'%1x' 1"},
      {"U'a':gsub(U'a', U'%%1%x')", "u'%%1%x' 1"},
      {"utf8.gsub('abc', '.', {a = 7, b = true})", "'7c' 3"},
      {"utf8.gsub('a', 'a', 12)", "'12' 1"},
      {"utf8.find('ab.', '.', 1, true)", "1 1"},
      {"U'ab.c.':find(U'.', 1, true)", "3 3"},
      {"U'ab.c.':find(U'.', -2, true)", "5 5"},
      {"U'ab':find(U'', 9, true)", "3 2"},
      {"U'ab':find(U'abc', 1, true)", "nil"},
  });
}

TEST_F(Patterns, RaiseTheirErrors) {
  const std::string kError = "error: test:1: ";
  expectOfBoth({
      {"select('#', M.match(T'', T'()':rep(32)))", "32"},
      {"M.match(T'', T'()':rep(33))", kError + "too many captures"},
      {"M.match(T'a', T')')", kError + "invalid pattern capture"},
      {"M.match(T'a', T'(a')", kError + "unfinished captures in pattern"},
      {"M.gsub(T'a', T'(a', T'%1')", kError + "unfinished captures in pattern"},
      {"M.match(T'a', T'(a%1)')", kError + "invalid capture index"},
      {"M.match(T'a', T'%0')", kError + "invalid capture index"},
      {"M.gsub(T'a', T'a', T'%2')", kError + "invalid capture index"},
      {"M.match(T'a', T'%b(')", kError + "unbalanced pattern"},
      {"M.match(T'a', T'%fa')", kError + "missing '[' after '%f' in pattern"},
      {"M.match(T'a', T'a%')", kError + "malformed pattern (ends with '%')"},
      {"M.match(T'a', T'%!')", kError + "malformed pattern (ends with '%!')"},
      {"M.match(T'a', T'[a%')", kError + "malformed pattern (missing ']')"},
      {"M.match(T'a', T'b[')", "nil"},
  });
  expectErrors({
      {"utf8.gsub('a', 'a', true)", "bad argument #3 to 'gsub' (string/function/table expected)"},
      {"U.gsub(U'a', U'a', 'b')", "bad argument #3 to 'gsub' (ustring/function/table expected)"},
      {"U.gsub(U'a', U'x', io.stdout)", "bad argument #3 to 'gsub' (expecting ustring)"},
      {"U.gsub(U'a', U'a', function() return 'b' end)",
       "replacement function/table must either yield a ustring or nil/false"},
  });
}

TEST_F(Patterns, NeedNoStackForLongSubjectsOrPatterns) {
  expectOfBoth({
      {"M.find(T'я':rep(300000) .. T'x', T'^.-x')", "1 300001"},
      {"M.find(T'x' .. T'я':rep(300000), T'^.*x')", "1 1"},
      {"M.find(T'a':rep(300000), T'a?':rep(300000))", "1 300000"},
  });
}

TEST_F(Patterns, IteratorsKeepTheirTextsAndStayFinished) {
  lua_.run(R"lua(
    function iterate(iterator)
      collectgarbage()
      local first = coroutine.wrap(function() return iterator() end)()
      return first, iterator(), iterator(), iterator(), (iterator())
    end)lua");
  expectOfBoth({{"iterate(M.gmatch(T'я':rep(2) .. T',b', T'%!a' .. T'*'))", "'яя' '' 'b' '' nil"}});
}

}  // namespace
}  // namespace qel::test
