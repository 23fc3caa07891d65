#include <algorithm>
#include <random>
#include <vector>

#include "script/html/event_recorder.h"
#include "script/script_fixture.h"
#include "support/splits.h"

namespace qel::test {
namespace {

using testing::HasSubstr;

constexpr char kPage[] =
    "<!DOCTYPE html><HTML><head><title>caf\xC3\xA9</title><style>a<b{}</style>"
    "<script>if (a < b) c = 'd\\'e' / 2 // 'f'\n</script><body class = \"x y\" hidden id=z>"
    "<!-- <a> --><p>one<br/>two <b>three<div>four</span></div><a href='u'>five<a>six</html>";

class HtmlParser : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_EQ(run(L, kEventRecorder), "");
    ASSERT_EQ(run(L, R"lua(
      new = qel_engine.create_html_parser
      function events(html, filter) return eventsOfPieces({html}, filter) end)lua"),
              "");
    setText("page", kPage);
  }

  void setText(const char* name, std::string_view text) {
    pushBytes(L, text);
    lua_setglobal(L, name);
  }
};

TEST_F(HtmlParser, RepairsTheStructure) {
  expectRows({
      {"events'<p>a<div>b</div>'", "<p>(a)</p><div>(b)</div>"},
      {"events'<a href=x>1<a href=y>2'", "<a href=x>(1)</a><a href=y>"},
      {"events'<p><b><div>'", "<p><b><div>"},
      {"events'<p><a><a><HR>'", "<p><a></a><a><hr></hr>"},
      {"events'<BR>a</br><img/><div/>'", "<br></br>(a)<img></img><div></div>"},
      {"events'<head><title><body>'", "<head><title></title></head><body>"},
      {"events'<i><b><i><u></I></x></i>'", "<i><b><i><u></u></i></b></i>"},
      {"events'a<!doctype x>b<!-- c -->d<>e<i>'", "(abde)<i>"},
      {R"(events'<script>"a\\"b"</script>')", R"(<script>{a\}{"}{b"}</script>)"},
  });
}

TEST_F(HtmlParser, ClosesTagsAsAWalkDownTheStackWould) {
  for (uint32_t seed = 0; seed < 50; ++seed) {
    std::mt19937 random(seed);
    std::string html, expected;
    std::vector<std::string> open;
    for (int i = 0; i < 300; ++i) {
      const std::string name = "t" + std::to_string(random() % (2 + seed));
      if (random() % 2) {
        html += "<" + name + ">";
        expected += "<" + name + ">";
        open.push_back(name);
        continue;
      }
      html += "</" + name + ">";
      const auto found = std::find(open.rbegin(), open.rend(), name);
      if (found == open.rend()) continue;
      for (auto count = found - open.rbegin() + 1; count > 0; --count, open.pop_back()) {
        expected += "</" + open.back() + ">";
      }
    }
    setText("html", html);
    ASSERT_EQ(evaluate("events(html)"), expected) << "seed " << seed;
  }
}

TEST_F(HtmlParser, KeepsTheBytesOfTextAndValuesButNotOfNames) {
  expectRows({
      {R"(events'<\200X \201=\202>\0\203\255<script>"\204"')",
       std::string("<\xFFx \xFF=\xCA>(") + '\0' + "\xCB\xFF)<script>{\xCC\"}"},
      {R"(events[[<a a="'" b='' c=x' d=1 D=2 download href=x>]])",
       "<a a=' b= c=x' d=2 download= href=x>"},
  });
}

TEST_F(HtmlParser, FiltersTagsAndAttributes) {
  setText("link", "<a HREF=\"u\" id=1 7=x><i k=v>");
  expectRows({
      {"events('x<div>y</div>z<a>', {'a'})", "(x y z)<a>"},
      {"events('x<b>y</b>z<a>', {'a'})", "(xyz)<a>"},
      {"events('<div>x <div>y<div>\\tz<div><b>!<a>', {'a'})", "(x y\tz!)<a>"},
      {"events(link, {a = {'href'}})", "<a href=u>"},
      {"events(link, {'i', a = {id = false, 7, 'href'}})", "<a 7=x href=u id=1><i k=v>"},
      {"events(link, {a = {}, i = false})", "<a><i k=v>"},
      {"events(link, {'A', i = {'K'}})", "<i>"},
      {"events('<1><2><3>', {[9] = 1, ['2'] = 'x'})", "<1><2>"},
      {"events('<i>', {}), events('<i>', false)", "<i> <i>"},
  });
}

TEST_F(HtmlParser, StopsResumesAndFlushes) {
  run(L, "parser, callbacks, seen = new(), recorder(function(count) return count == 1 end)");
  expectRows({
      {"parser:parse('ab<p>cd<i>', callbacks, nil, true), seen()", "5 (ab)<p>"},
      {"parser:parse('ab<p>cd<i>', callbacks, {'p'}, false, 5), seen()", "10 (ab)<p>"},
      {"parser:parse('<p>', callbacks, nil, false, 2147483647), seen()", "3 (ab)<p>"},
      {"parser:parse('tail', callbacks, nil, true, false), seen()", "4 (ab)<p>(cd)"},
      {"parser:parse('<b>', {on_text = false}), seen()", "3 (ab)<p>(cd)"},
      {"parser:parse('', callbacks, nil, true), seen()", "0 (ab)<p>(cd)"},
      {"parser:parse('<script>\"a\"b<', recorder(function(n) return n == 2 end), nil, true)", "11"},
  });
}

TEST_F(HtmlParser, GivesTheSameEventsWhereverTheInputIsSplitOrStopped) {
  for (const std::string filter : {"nil", "{'a', body = {'id'}}"}) {
    const std::string whole = evaluate("events(page, " + filter + ")");
    ASSERT_THAT(whole, HasSubstr("<a href=u>(five)</a>"));
    for (const Split& split : splitsOf(kPage)) {
      SCOPED_TRACE(split.name);
      pushPieces(L, split.pieces);
      lua_setglobal(L, "pieces");
      EXPECT_EQ(evaluate("eventsOfPieces(pieces, " + filter + ")"), whole);
      EXPECT_EQ(evaluate("eventsOfPieces(pieces, " + filter + ", tostring)"), whole);
    }
  }
}

TEST_F(HtmlParser, RefusesBadArguments) {
  const Row rows[] = {
      {".parse({}, '', {})", "QelHtmlParser expected, got table"},
      {".__gc(io.stdout)", "QelHtmlParser expected, got userdata"},
      {":parse(nil, {})", "string expected, got nil"},
      {":parse('')", "table expected, got nil"},
      {":parse('', {on_tag_end = 1})", "invalid type [number] of callback [on_tag_end]"},
      {":parse('', {on_text = true})", "invalid type [boolean] of callback [on_text]"},
      {":parse('', {}, 'a')", "table expected, got string"},
      {":parse('', {}, {'a', 'b', a = {}})", "tag filter repeat: a"},
      {":parse('', {}, {{'a'}})", "tag filter: tag/attr is not a string"},
      {":parse('', {}, {[true] = {}})", "tag filter: tag/attr is not a string"},
      {":parse('', {}, {a = {{}}})", "string expected, got table"},
      {":parse('', {}, {a = {[print] = 1}})", "string expected, got function"},
      {":parse('<a>', {}, nil, nil, -1)", "negative offset"},
      {":parse('<a>', {}, nil, nil, {})", "number expected, got table"},
  };
  for (const Row& row : rows) {
    EXPECT_THAT(evaluate("new()" + row.expression), HasSubstr(row.values)) << row.expression;
  }
}

// Fed byte by byte, the page loses only the events of the failing byte that came after the error.
TEST_F(HtmlParser, GoesOnFromTheNextByteAfterACallbackRaises) {
  EXPECT_EQ(run(L, R"lua(
    local function eventsByByte(failAt)
      local parser, byByte, failed = new(), {}
      local raised, total = {}, 0
      for i = 1, #page do
        local callbacks, seen = recorder(function()
          total = total + 1
          if total == failAt then error(raised) end
        end)
        local ok, problem = pcall(parser.parse, parser, page:sub(i, i), callbacks)
        if not ok then failed = assert(problem == raised and i) end
        byByte[i] = seen()
      end
      return byByte, failed, total
    end
    local expected, _, total = eventsByByte()
    for failAt = 1, total do
      local actual, failed = eventsByByte(failAt)
      actual[failed] = actual[failed] .. expected[failed]:sub(#actual[failed] + 1)
      assert(table.concat(actual, '|') == table.concat(expected, '|'), failAt)
    end
    return total > 30)lua"),
            "true");
}

TEST_F(HtmlParser, RefusesToParseFromItsOwnCallback) {
  EXPECT_EQ(run(L, R"lua(
    local parser, callbacks, seen, problem = new()
    callbacks, seen = recorder(function()
      problem = select(2, pcall(parser.parse, parser, '<x></html>', callbacks))
      assert(events'<y>' == '<y>')
    end)
    parser:parse(page, callbacks, nil, true)
    return seen() == events(page), problem)lua"),
            "true QelHtmlParser: the parser is already parsing");
}

TEST_F(HtmlParser, SurvivesBeingCollectedByHand) {
  EXPECT_EQ(run(L, R"lua(
    local parser = new()
    local callbacks, seen = recorder(function() parser:__gc() collectgarbage() end)
    parser:parse(page, callbacks, nil, true)
    parser:__gc()
    return seen() == events(page), pcall(parser.parse, parser, '<a>', {}))lua"),
            "true false QelHtmlParser: the parser is destroyed");
}

TEST_F(HtmlParser, ReportsEveryFailedAllocationOfLua) {
  const std::string whole = evaluate("events(page, {'a', 'body'})");
  for (int successes = 0;; ++successes) {
    const StackGuard guard(L);
    ASSERT_EQ(luaL_loadstring(L, "return events(page, {'a', 'body'})"), 0);
    const FailingAllocation failure(L, successes);
    const int status = lua_pcall(L, 0, 1, 0);
    if (!failure.happened()) {
      EXPECT_EQ(toBytes(L, -1), whole);
      break;
    }
    ASSERT_EQ(status, LUA_ERRMEM) << successes;
  }
}

}  // namespace
}  // namespace qel::test
