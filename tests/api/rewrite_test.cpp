// One rule: what the data callback gets is a well-formed message that holds the page with just the
// chosen replacements.

#include <gmock/gmock.h>

#include "api/read_back.h"
#include "support/charsets.h"
#include "support/host.h"
#include "support/http_messages.h"
#include "support/sample_scripts.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::Each;
using testing::HasSubstr;

constexpr char kUrl[] = "http://site.example/";
const std::string kOk10 = "HTTP/1.0 200 OK\r\n";
const std::string kOk11 = "HTTP/1.1 200 OK\r\n";
const std::string kNotFound = "HTTP/1.1 404 Not Found\r\n";
const std::string kPost = "POST /send HTTP/1.1\r\nHost: site.example\r\n";
const std::string kHtml = "Content-Type: text/html; charset=utf-8\r\n";
const std::string kForm = "Content-Type: application/x-www-form-urlencoded\r\n";
const std::string kGzip = "Content-Encoding: gzip\r\n";

std::string htmlIn(const std::string& charset) {
  return "Content-Type: text/html; charset=" + charset + "\r\n";
}

std::string withLength(const std::string& head, const std::string& body) {
  return head + "Content-Length: " + std::to_string(body.size()) + "\r\nX-Last: 1\r\n\r\n" + body;
}

std::string inChunks(const std::string& head, const std::string& body) {
  return head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(body, 7);
}

// The body that a receiver reads from the session's output.
std::string bodyOf(const Session& session) {
  const ReadBack read = readBack(session.output);
  EXPECT_EQ(read.error, "") << session.output;
  return read.body;
}

// Feeds the message in every split, each time through the same session.
template <class Check>
void forEachSplit(Session& session, const std::string& message, Check check) {
  for (const Split& split : splitsOf(message, 8)) {
    SCOPED_TRACE(split.name);
    session.clear();
    check(session.transform(kUrl, split.pieces));
    if (testing::Test::HasFailure()) return;
  }
}

void expectBody(Session& session, const std::string& message, const std::string& body) {
  SCOPED_TRACE(message.substr(0, message.find("\r\n\r\n")));
  forEachSplit(session, message, [&](const auto&) { EXPECT_EQ(bodyOf(session), body); });
}

struct Sample {
  std::string label;  // the header's; the body is written in it unless `written` says otherwise
  std::string before, word, replacement;
  const char* written = nullptr;
  bool isRewritten = true;  // else the page goes out as it came

  const char* charset() const { return written ? written : label.c_str(); }
};

void PrintTo(const Sample& sample, std::ostream* out) {
  *out << sample.label << " written in " << sample.charset();
}

class EveryCharset : public testing::TestWithParam<Sample> {};

TEST_P(EveryCharset, ThePageComesBackWithJustTheReplacements) {
  const Sample& sample = GetParam();
  Engine engine(silentLog);
  loadChunkScript(engine, QEL_STRATEGY_SEA, replacing(sample.word, sample.replacement));
  Session session(engine, QEL_STRATEGY_SEA);

  const auto page = [&](const std::string& middle) {
    return encode("<p>" + sample.before + middle + sample.before + "</p>\n" + middle,
                  sample.charset());
  };
  const std::string withWord = page(sample.word);
  const std::string replaced = sample.isRewritten ? page(sample.replacement) : withWord;
  for (const auto& [in, out] : {std::pair(withWord, replaced), {page("-"), page("-")}}) {
    const std::string type = htmlIn(sample.label);
    for (const std::string& message :
         {withLength(kOk10 + type, in), kOk10 + type + "\r\n" + in,
          withLength(kOk10 + type + kGzip, gzip(in)), withLength(kOk11 + type, in),
          inChunks(kOk11 + type, in), withLength(kOk11 + kGzip + type, gzip(in)),
          inChunks(kOk11 + type + kGzip, gzip(in)),
          kOk11 + type + "Transfer-Encoding : chunked\r\n\r\n" + chunked(in, 9),
          withLength(kOk11 + type + "Content-Length: 1\r\nContent-Length: 1\r\n", in),
          withLength(kNotFound + type, in)}) {
      expectBody(session, message, out);
    }
  }
}

// Servers send "iso-8859-1" for pages in any set, and receivers read it as windows-1252. Johab
// cannot be written here, and UTF-32 without a mark is big-endian: those two go out as they came.
const std::string kPortuguese = "O preço da ação subiu, e a opinião é unânime: não há ";
const std::string kFrench = "« Le cœur a ses raisons » — c’est “vrai”, pour 5 € à peine. ";
const std::string kKorean = "이 문서는 조합형 한글로 쓴 이야기입니다. 그 이름은 ";

INSTANTIATE_TEST_SUITE_P(
    Rewrite, EveryCharset,
    testing::Values(
        Sample{"UTF-8", "ёж \U0001F600 ", "тайна", "явь"},
        Sample{"windows-1251", "Ёж, это ", "тайна", "не секрет"},
        Sample{"Shift_JIS", "表と日本語", "秘密", "公開の話"},
        Sample{"ISO-2022-JP", "日本語の", "秘密", "a公開"},
        Sample{"UTF-16LE", "ёж \U0001F600 ", "тайна", "явь"},
        Sample{"iso-8859-1", kPortuguese, "razão", "exceção"},
        Sample{"ISO-8859-1", kFrench, "œuvre", "chef-d’œuvre “né”", "WINDOWS-1252"},
        Sample{"iso-8859-1", kPortuguese, "razão", "exceção", "UTF-8"},
        Sample{"iso-8859-1",
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-15\">"
               "Le cœur de la fête coûte 9 € à Noël. ",
               "œuvre", "grand œuvre", "ISO-8859-15"},
        Sample{"johab", kKorean, "Johab", "조합형", "JOHAB", /*isRewritten=*/false},
        Sample{"utf-32", kFrench, "œuvre", "chef-d’œuvre", "UTF-32BE"},
        Sample{"utf-32", kFrench, "œuvre", "chef-d’œuvre", "UTF-32LE", /*isRewritten=*/false}));

class Rewrite : public testing::Test {
 protected:
  Session& start(QEL_StrategyType strategy, const std::string& chunkBody) {
    loadChunkScript(engine, strategy, chunkBody);
    return session.emplace(engine, strategy);
  }
  Session& startReplacing() { return start(QEL_STRATEGY_SEA, replacing("secret", "hidden!")); }

  Engine engine{silentLog};
  std::optional<Session> session;
};

TEST_F(Rewrite, BytesThatAreNoCharacterAndHeaderBytesSurvive) {
  const std::string name = "X-Name: \xD0\xAF\xFF\r\n";
  Session& s = startReplacing();
  expectBody(s, withLength(kOk11 + htmlIn("Shift_JIS") + name, "\x82<\xFD secret \x82"),
             "\x82<\xFD hidden! \x82");
  EXPECT_THAT(s.output, HasSubstr(name));
}

// Without a mark, UTF-16 is read little-endian as receivers do, and UTF-32 big-endian as ICU does.
TEST_F(Rewrite, Utf16AndUtf32KeepTheirByteOrder) {
  Session& s = startReplacing();
  const struct {
    const char* label;
    const char* mark;
    const char* order;
  } rows[] = {{"utf-16", "\uFEFF", "UTF-16BE"}, {"utf-16", "\uFEFF", "UTF-16LE"},
              {"utf-16", "", "UTF-16LE"},       {"utf-32", "\uFEFF", "UTF-32BE"},
              {"utf-32", "\uFEFF", "UTF-32LE"}, {"utf-32", "", "UTF-32BE"}};
  for (const auto& [label, mark, order] : rows) {
    expectBody(s, withLength(kOk11 + htmlIn(label), encode(mark + std::string("a secret"), order)),
               encode(mark + std::string("a hidden!"), order));
  }
  expectBody(s, withLength(kOk11 + htmlIn("utf-16"), "<p>mislabelled</p>."), "<p>mislabelled</p>.");
}

// Written as its nearest kin where the set has one, else as the set's substitution character.
TEST_F(Rewrite, AReplacementThatThePagesSetCannotHoldIsSubstituted) {
  Session& s = start(QEL_STRATEGY_SEA, replacing("secret", "中Ａ€\U0001F600"));
  expectBody(s, withLength(kOk11 + htmlIn("windows-1251"), "a secret"),
             "a \x1A"
             "A\x88\x1A");
  expectBody(s, withLength(kOk11 + htmlIn("gbk"), "a secret"), "a \xD6\xD0\xA3\xC1\x80?");
}

TEST_F(Rewrite, AFormFieldThatTheHostChangesArrivesWithItsLength) {
  Session& s = start(QEL_STRATEGY_WM, R"(
    local at, text = data:match('&msg=()([^&]*)')
    q.set_url_data(items, 1, _G['qel_engine::PT_SN_MESSAGE_BODY'], 1, text, at - 1)
    return {offset = 0, is_work_done = true})");
  s.onItem = [](PropertyList* item) {
    EXPECT_EQ(property(item, QEL_PT_SN_MESSAGE_BODY), "hello");
    EXPECT_EQ(QEL_SetPropertyValueEx(item, QEL_PT_SN_MESSAGE_BODY, "a&b я", 6), QEL_OK);
  };
  const std::string form = "to=ann&msg=hello&send=1";
  const std::string changed = "to=ann&msg=a%26b+%D1%8F&send=1";
  const std::string decoy = "X-Original-Content-Length: 5\r\n";
  for (const std::string& request :
       {withLength(kPost + decoy + kForm, form), inChunks(kPost + decoy + kForm, form),
        withLength(kPost + decoy + kForm + kGzip, gzip(form)),
        inChunks(kPost + decoy + kForm + "Content-Length: 14\r\n", form)}) {
    expectBody(s, request, changed);
    EXPECT_THAT(s.output, HasSubstr(decoy));
  }

  // The sender waits for an answer, so a complete request does not wait for the last call.
  s.clear();
  const std::string request = withLength(kPost + kForm, form);
  EXPECT_EQ(QEL_AnalyseAndTransformFirst(s.get(), kUrl, request.data(), request.size()), QEL_OK);
  EXPECT_EQ(bodyOf(s), changed);
}

TEST_F(Rewrite, ARequestThatIsOnlyDecodedIsFramedToMatch) {
  const std::string image = "Content-Type: image/png\r\n";
  const std::string body(300, 'x');
  const std::string requests[] = {inChunks(kPost + image, body),
                                  withLength(kPost + image + kGzip, gzip(body)),
                                  kPost + "Content-Length: " + std::to_string(gzip(body).size()) +
                                      "\r\n" + image + kGzip + "\r\n" + gzip(body),
                                  inChunks("GET /search HTTP/1.1\r\nHost: a.example\r\n", body)};
  Session& sea = startReplacing();
  for (const std::string& request : requests) expectBody(sea, request, body);

  loadScripts(engine, QEL_STRATEGY_AB, {urlScript(QEL_STRATEGY_AB, "")});
  Session ab(engine, QEL_STRATEGY_AB);
  for (const std::string& request : requests) {
    ab.clear();
    ab.transform(nullptr, fixedPieces(request, 5));
    EXPECT_EQ(bodyOf(ab), body);
  }
}

TEST_F(Rewrite, WithoutTheInputFilterOnlyARealLengthIsWrittenAndOnlyWhole) {
  Session& s = startReplacing();
  s.set(QEL_OPT_SKIP_INPUT_FILTER, 1);
  for (const int postFilter : {1, 0}) {
    s.set(QEL_OPT_POST_FILTER, postFilter);
    for (const std::string& message :
         {withLength(kOk10 + kHtml, "a secret, b secret"), kOk10 + kHtml + "\r\na secret, b secret",
          withLength(kOk11 + kHtml, "a secret, b secret")}) {
      s.clear();
      s.transform(kUrl, fixedPieces(message, 9));
      EXPECT_EQ(bodyOf(s), "a hidden!, b hidden!") << message;
      EXPECT_EQ(s.output.substr(0, kOk10.size()), message.substr(0, kOk10.size()));
    }
  }
}

TEST_F(Rewrite, ABodyThatIsNotThePagesTextGoesOutAsItCame) {
  const std::string type = htmlIn("windows-1251");
  const std::string text = "a secret \x98\xFF";
  const std::string chunkedLine = "Transfer-Encoding: chunked\r\n\r\n";
  Session& s = startReplacing();
  for (const std::string& message :
       {inChunks(kNotFound + type, text), withLength(kNotFound + type + kGzip, gzip(text)),
        withLength("HTTP/1.1 206 Partial Content\r\n" + type, text),
        withLength("PUT /a HTTP/1.1\r\n" + type, text),
        inChunks("PATCH /a HTTP/1.1\r\n" + type, text), "\r\n" + withLength(kPost + type, text),
        "HTTP/1.1 100 Continue\r\n\r\n" + inChunks(kOk11 + type, text),
        "HTTP/1.1 304 Not Modified\r\n" + type + "Content-Length: 99\r\n\r\n",
        kOk11 + type + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked(text, 5),
        // Neither the framing nor the coding comes off, and the filter has held the whole message.
        kOk10 + type + kGzip + chunkedLine + "10\r\nthis is not gzip\r\n0\r\nX: 1\r\n\r\n",
        kOk10 + type + "Content-Encoding: deflate\r\n" + chunkedLine +
            "10\r\n\x07 is no block!!!?"}) {
    forEachSplit(s, message, [&](const auto&) { EXPECT_EQ(s.output, message); });
  }

  expectBody(s, inChunks(kOk11 + type + "Content-Encoding: br\r\n", text), text);
  EXPECT_THAT(s.output, HasSubstr("Content-Encoding: br\r\n"));

  s.set(QEL_OPT_SKIP_INPUT_FILTER, 1);
  s.clear();
  const std::string undecoded = inChunks(kOk11 + type, text);
  s.transform(kUrl, fixedPieces(undecoded, 9));
  EXPECT_EQ(s.output, undecoded);
}

TEST_F(Rewrite, APageThatTheHostWavesThroughHalfWayLosesNothing) {
  // Consumes little, so that text is still held when the host says stop.
  Session& s = start(QEL_STRATEGY_CAT, R"(
    if data:find('STOP') then q.set_cats_data(cats, 7, 100, 1, 2) end
    return {offset = #data > 40 and 10 or 0, is_work_done = false})");
  s.answer = QEL_ANSWER_STOP;
  for (const char* charset : {"Shift_JIS", "ISO-2022-JP"}) {
    const std::string page =
        encode("<p>日本語の表です。STOP その後も日本語が続きます。</p>", charset);
    const std::string message = inChunks(kOk11 + htmlIn(charset), page);
    expectBody(s, message, page);
    EXPECT_THAT(s.transform(kUrl, fixedPieces(message, 3)), Contains(QEL_SKIP));
  }
}

TEST_F(Rewrite, AFailedScriptLeavesNoHoleAndMisplacesNothing) {
  // Three kinds of failure for as long as the text ends in a digit, each after a bad replacement.
  Session& s = start(QEL_STRATEGY_SEA, R"(
    if data:find('%d$') then
      q.set_subst_info(substs, 'WRONG', 0, 1)
      assert(not data:find('3$'))
      return data:find('1$') and 'no table' or {offset = #data + 1, is_work_done = true}
    end
    )" + replacing("secret", "hidden!"));
  const std::string page = "a secret 1 b secret 2 c secret.";
  const std::string message = withLength(kOk11 + kHtml, page);
  expectBody(s, message, "a hidden! 1 b hidden! 2 c hidden!.");
  EXPECT_THAT(s.transform(kUrl, fixedPieces(message, 1)), Contains(QEL_FAILED));

  expectBody(s, withLength(kOk10 + kHtml, "no more 1"), "no more 1");
  expectBody(s, withLength(kPost + kForm, "no more 2"), "no more 2");
  expectBody(s, withLength(kOk11 + kHtml, "no more 3"), "no more 3");
}

TEST_F(Rewrite, BytesAfterTheEndOfARequestMisplaceNothing) {
  Session& s = startReplacing();
  s.set(QEL_OPT_SKIP_INPUT_FILTER, 1);
  const std::string request = withLength(kPost + kForm, "a=secret");
  s.transform(kUrl, {request, "\r\n", "and a secret"});
  EXPECT_EQ(s.output, withLength(kPost + kForm, "a=hidden!") + "\r\nand a hidden!");
}

TEST_F(Rewrite, AMessageOfTheWrongLengthStaysJustAsWrong) {
  Session& s = startReplacing();
  const auto post = [](int length, const std::string& body) {
    return kPost + kForm + "Content-Length: " + std::to_string(length) + "\r\n\r\n" + body;
  };
  s.transform(kUrl, {post(8, "a=secret\r\n")});
  s.transform(kUrl, {post(100, "a=secret")});
  EXPECT_EQ(s.output, post(9, "a=hidden!\r\n") + post(101, "a=hidden!"));
}

TEST_F(Rewrite, AConverterThatAnnouncesItselfDoesSoOnceAndInTheBody) {
  const std::string type = "Content-Type: text/plain; charset=ISO-2022-KR\r\n";
  Session& s = startReplacing();
  for (const std::string& head : {kOk11 + type, kPost + type}) {
    expectBody(s, withLength(head, "\x1B$)Csecret"), "\x1B$)Chidden!");
  }
}

TEST_F(Rewrite, APageThatNoScriptTakesGoesOutWhole) {
  const QEL_StrategyType sea = QEL_STRATEGY_SEA;
  const std::string wanted = "if #data == 0 then return 'text/x-next' end ";
  const std::string next = detectorScript("text/x-next", "return 'text/x-page'");
  const std::vector<std::string> scriptSets[] = {
      {},
      {mainScript("return ''")},
      {mainScript("error('broken')")},
      {mainScript("return 'text/x-absent'")},
      {mainScript("return 'text/x-sn-main'")},
      {mainScript(wanted + "return ''"), detectorScript("text/x-next", "return ''")},
      {mainScript("return 'text/x-next'"), next,
       "if seen then error('does not load') end " + chunkScript(sea, "text/x-page", "")}};
  std::string page;
  while (page.size() < 30000) page += "\x82\xA0\x87\x90 secret ";  // not the usual bytes for U+2252
  const std::string message = inChunks(kOk11 + htmlIn("Shift_JIS"), page);

  for (std::vector<std::string> scripts : scriptSets) {
    Engine own(silentLog);
    // Registration happens in a pooled state, and only there does the page's script load.
    for (std::string& script : scripts) {
      script = "local seen = not _G['qel_engine::IsUsingPoolAllocator'] " + script;
    }
    if (!scripts.empty()) loadScripts(own, sea, scripts);
    Session s(own, sea);
    s.transform(nullptr, fixedPieces(message, 4000));
    EXPECT_TRUE(bodyOf(s) == page) << (scripts.empty() ? "no scripts" : scripts.back());
  }
}

TEST_F(Rewrite, AnUnknownCharacterSetFailsAndLosesNothing) {
  Session& s = startReplacing();
  for (const char* mark : {"\xF7\x64\x4C", "\xDD\x73\x66\x73"}) {  // of UTF-1 and UTF-EBCDIC
    const std::string page = mark + std::string(" a secret") + std::string(2000, '.');
    const std::string message = withLength(kOk11 + "Content-Type: text/html\r\n", page);
    s.clear();
    EXPECT_THAT(s.transform(kUrl, fixedPieces(message, 100)), Contains(QEL_FAILED));
    EXPECT_EQ(bodyOf(s), page);
  }
}

TEST_F(Rewrite, OptionsChooseTheFraming) {
  Session& s = startReplacing();
  const std::string message = inChunks(kOk11 + kHtml, "a secret\r\n\r\nb");

  s.set(QEL_OPT_POST_FILTER, 0);
  forEachSplit(s, message, [&](const auto& codes) {
    EXPECT_THAT(codes, Each(QEL_OK));
    EXPECT_EQ(s.output, kOk11 + kHtml + "\r\na hidden!\r\n\r\nb");
  });

  s.set(QEL_OPT_CLEAN_HEADERS, 1);
  s.transform(kUrl, {kOk11, "X-Abandoned: 1\r\n"});
  QEL_AnalyseAndTransformFirst(s.get(), kUrl, "GET / HTTP/1.1\r\nX: 1\r\n", 22);
  forEachSplit(s, message, [&](const auto&) { EXPECT_EQ(s.output, "a hidden!\r\n\r\nb"); });
  forEachSplit(s, "HTTP/1.1 200 OK\nX: 1\n\none\r\n\r\ntwo",
               [&](const auto&) { EXPECT_EQ(s.output, "one\r\n\r\ntwo"); });
  forEachSplit(s, "<p>no header, one secret",
               [&](const auto&) { EXPECT_EQ(s.output, "<p>no header, one hidden!"); });
}

TEST_F(Rewrite, PlainAnalysisNeverCallsTheDataCallback) {
  Session& s = startReplacing();
  s.onOutput = [](std::string_view) { ADD_FAILURE(); };
  EXPECT_THAT(s.analyse(kUrl, {withLength(kOk11 + kHtml, "a secret")}), Each(QEL_OK));
}

}  // namespace
}  // namespace qel::test
