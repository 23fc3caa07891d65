#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "htmlparse/error.h"
#include "htmlparse/html_parser.h"
#include "htmlparse/js_parser.h"

namespace ap {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

std::string narrow(std::u16string_view units) { return {units.begin(), units.end()}; }

// Writes events as <name [attribute|value]>, </name>, (text) and {script text}.
class Recorder : public HtmlParser::Handler {
 public:
  void tagStart(std::u16string_view name, const AttributeList& attributes) override {
    std::string event = "<" + narrow(name);
    for (size_t i = 0; i < attributes.size(); ++i) {
      event += " [" + narrow(attributes[i].name) + "|" + narrow(attributes[i].value) + "]";
    }
    record(event + ">");
  }
  void tagEnd(std::u16string_view name) override { record("</" + narrow(name) + ">"); }
  void text(std::u16string_view units) override { record("(" + narrow(units) + ")"); }
  void scriptText(std::u16string_view units) override { record("{" + narrow(units) + "}"); }

  std::string events;
  bool failing = false;

 private:
  void record(const std::string& event) {
    if (failing) throw std::bad_alloc();
    events += event;
  }
};

template <class Parser = HtmlParser>
std::string eventsOf(std::string_view html) {
  Recorder recorder;
  Parser parser(&recorder);
  for (const char c : html) parser.feed(c);
  return recorder.events;
}

struct Row {
  std::string input;
  std::string events;
};

void expectPages(std::initializer_list<Row> rows) {
  for (const Row& row : rows) EXPECT_EQ(eventsOf(row.input), row.events) << row.input;
}

std::string xs(size_t count) { return std::string(count, 'x'); }

TEST(HtmlTokenizer, ReportsTagsAndTextAsWritten) {
  expectPages({
      {"a &amp;<B>c</B>held back", "(a &amp;)<B>(c)</B>"},
      {"<br/><br /><br / ><hr>", "<br></br><br></br><br></br><hr>"},
      {"<!DOCTYPE html>", "<!DOCTYPE [html|]>"},
      {"</a x=1><b>", "</a><b>"},
      {"<></></a/>< a>", "<></></a>< [a|]>"},
      {"<a/ >", "<a/>"},
  });
}

TEST(HtmlTokenizer, ReadsAttributes) {
  expectPages({
      {"<a HREF=\"X>'\" title='y\"'id=Z>", "<a [href|\"X>'\"] [title|'y\"'] [id|Z]>"},
      {"<a\thref=x/>", "<a [href|x]></a>"},
      {"<a href=x/ >", "<a [href|x/]>"},
      {"<a href='x'/>", "<a [href|'x']></a>"},
      {"<a b=\"\" c= >", "<a [b|\"\"] [c|]>"},
      {"<a =b c=d=e>", "<a [|b] [c|d=e]>"},
  });
}

TEST(HtmlTokenizer, KeepsAnAttributeWithoutValueApartFromTheNext) {
  expectPages({
      {"<a download href=x>", "<a [download|] [href|x]>"},
      {"<input disabled \r\n checked >", "<input [disabled|] [checked|]>"},
      {"<input a=1 disabled />", "<input [a|1] [disabled|]></input>"},
      {"<p a = b  c\n=\n'd'>", "<p [a|b] [c|'d']>"},
  });
}

TEST(HtmlTokenizer, SkipsComments) {
  expectPages({
      {"<!-->a<!--->b<", "<!-->(a)<!-->(b)"},
      {"<!-- <a> -- > -x-> b --->c<", "<!-->(c)"},
      {"<!-x>", "<!-x>"},
  });
}

TEST(HtmlTokenizer, CutsLongRuns) {
  expectPages({
      {xs(2500) + "<", "(" + xs(1024) + ")(" + xs(1024) + ")(" + xs(452) + ")"},
      {xs(1024) + "<a>", "(" + xs(1024) + ")<a>"},
      {"<" + xs(1024) + ">", "<" + xs(1024) + ">"},
      {"<" + xs(3000) + " a='" + xs(3000) + "'>", "<" + xs(1024) + " [a|'" + xs(3000) + "']>"},
      {"<script>'" + xs(1030) + "'", "<script>{" + xs(1024) + "}{xxxxxx'}"},
  });
}

TEST(HtmlTokenizer, FindsTheEndOfScriptAndStyleElements) {
  expectPages({
      {"<style>p{}<b>'x'</styl</STYLE>a<", "<style></style>(a)"},
      {"<ScRiPt></sCrIpT>a<", "<ScRiPt></script>(a)"},
      {"<script></script ><b><</script><i>", "<script></script><i>"},
      {"<script>'<</ScRipt x'</script>", "<script>{<</ScRipt x'}</script>"},
      {"<script/><b><style /><i>", "<script></script><b><style></style><i>"},
      {"<scripts><b>", "<scripts><b>"},
      {"<script>'open</script>", "<script></script>{open}"},
      {"<script>/*</script><script>'a'", "<script></script><script>{a'}"},
  });
}

TEST(JsTokenizer, ReportsOnlyStringLiterals) {
  const Row rows[] = {
      {R"(if (a < b) "x\"y")", R"({x\}{"}{y"})"},
      {R"('a"b' + "" + '\\')", R"({a"b'}{"}{\}{\}{'})"},
      {"a = b / c / d; 'e'", "{e'}"},
      {"a = 'b' / 2; 'c'", "{b'}"},  // a literal is not taken for an operand
      {"f(x) /'c'", "{c'}"},
      {R"(a = /x'\/'/; 'b')", "{b'}"},
      {"/x'/;/x'/,/x'/( \t/x'/ 'a'", "{a'}"},
      {"a = /x'\n'b'", "{b'}"},
      {"// 'a'\n'b'", "{b'}"},
      {"/*/ 'a' * / **/'b'", "{b'}"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(eventsOf("<script>" + row.input), "<script>" + row.events) << row.input;
  }
}

TEST(HtmlTokenizer, DropsScriptsWithoutACreator) {
  EXPECT_EQ(eventsOf<HtmlParser_ParserImpl>("<script>'a<b'</script>c<"), "<script></script>(c)");
}

TEST(Tokenizers, NeedAHandler) {
  EXPECT_THAT([] { HtmlParser parser(nullptr); },
              ThrowsMessage<Error>(StrEq("HtmlParser(): null handler")));
  EXPECT_THAT([] { JSParser parser(nullptr); },
              ThrowsMessage<Error>(StrEq("JSParser(): null handler")));
}

TEST(Tokenizers, StayInsideTheirBuffersWhenTheHandlerThrows) {
  const std::string full[] = {xs(1024), "<" + xs(1024) + ">", "<script>'" + xs(1024)};
  for (const std::string& input : full) {
    Recorder recorder;
    HtmlParser parser(&recorder);
    for (const char c : input.substr(0, input.size() - 1)) parser.feed(c);
    recorder.failing = true;
    EXPECT_THROW(parser.feed(input.back()), std::bad_alloc);
    recorder.failing = false;
    for (const char c : xs(2000) + "'</script><b>") parser.feed(c);
    EXPECT_THAT(recorder.events, testing::EndsWith("<b>"));
  }
}

}  // namespace
}  // namespace ap
