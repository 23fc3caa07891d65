/*
 * Runs the two HTTP detectors over whole requests and responses, cut into pieces in many ways, and
 * checks the type, charset or URL they find. A detector answers QEL_NEED_MORE while it holds text
 * back and QEL_OK once it has decided, after which getCollected() hands over what it held. The
 * helpers rely on that: feed() plays the caller and proves that no byte is lost or doubled, and
 * expectAtAnySplit() repeats it for each split. Other tests call process() directly to pin the
 * exact chunk on which a decision falls.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/stream_kind.h"
#include "pipeline/detectors/http_detector.h"
#include "pipeline/detectors/http_methods_detector.h"
#include "support/charsets.h"
#include "support/splits.h"

namespace qel {
namespace {

using namespace std::string_literals;

// Feeds the pieces as a strategy does, and checks that the stream comes out whole.
void feed(QELDetector& detector, const test::Pieces& pieces) {
  std::string given, passed;
  for (const std::string_view piece : pieces) {
    given += piece;
    // Any other answer means that the detector has kept the piece, so it must not be passed on
    // here.
    if (detector.process(piece) != QEL_OK) continue;
    const std::string collected = detector.getCollected();
    // After a decision nothing may be collected any more, and then the piece itself goes through.
    // Otherwise the collected text already includes it.
    passed += collected.empty() ? piece : collected;
  }
  EXPECT_EQ(detector.finish({}), QEL_OK);
  // Text still held when the stream ends comes out only after finish(), so the comparison needs
  // this last getCollected().
  EXPECT_EQ(passed + detector.getCollected(), given);
}

std::string response(const std::string& contentType, const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\n\r\n" + body;
}

std::string meta(const std::string& charset) {
  return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">";
}

struct Findings {
  std::string stream;
  std::string contentType;
  std::string charset;
};

void expectAtAnySplit(QELDetector& detector, void (*prepare)(QELDetector&), const Findings& row) {
  for (const test::Split& split : test::splitsOf(row.stream, 8)) {
    SCOPED_TRACE(split.name + " of " + row.stream);
    // One detector serves all splits, so init() must first drop the findings of the previous one.
    // The settings of prepare() come after it, so that they apply to the fresh state.
    detector.init();
    prepare(detector);
    feed(detector, split.pieces);
    EXPECT_EQ(detector.param(PARAM_CONTENT_TYPE).text, row.contentType);
    EXPECT_EQ(detector.param(PARAM_CHARSET).text, row.charset);
  }
}

void prepareForPost(QELDetector& detector) {
  detector.setText(PARAM_DEFAULT_CHARSET, "utf-8");
  detector.setText(PARAM_STREAM_KIND, kStreamPostRequest);
}

TEST(HttpDetector, FindsTypeAndCharsetAtAnySplit) {
  // Declares no charset anywhere in its row, so the result can come only from the bytes.
  const std::string russian = test::encode(
      "Это пример страницы, которая написана на русском языке, и по ней не трудно понять, в какой "
      "кодировке она была сохранена.",
      "KOI8-R");
  std::string portuguese;
  // Long enough to pass the 1024 body bytes at which the detector stops waiting for more.
  while (portuguese.size() < 1500) {
    portuguese += test::encode("Não há razão para tanta ação: o preço é o mesmo. ", "ISO-8859-1");
  }
  const std::string html = "text/html";
  // A charset in the header beats a meta tag, except iso-8859-1, which yields to the tag, to the
  // bytes or to the default. A byte order mark beats the tag too, and FF FE counts as UTF-32 only
  // if two zero bytes follow; those literals need the s suffix to keep their zeros. A tag inside a
  // comment gives way to one outside, while an unknown name in the first tag is not passed over
  // for a later gbk.
  const Findings rows[] = {
      {response("Text/HTML; charset=\"KOI8-R\"", meta("gbk")), html, "koi8-r"},
      {response("image/png", "\x89PNG"), "image/png", ""},
      {response("text/html; charset=ISO-8859-1", meta("GBK")), html, "gbk"},
      {response("text/html; charset=nonsense", "plain"), html, "utf-8"},
      {response("text/html; charset=ISO-8859-1", portuguese), html, "windows-1252"},
      {response("text/html; charset=iso-8859-1", "plain"), html, "utf-8"},
      {response(html, meta("nonsense") + meta("iso-8859-1") + portuguese), html, "windows-1252"},
      {response("", "plain"), html, "utf-8"},
      {response(html, "\xEF\xBB\xBF" + meta("gbk")), html, "utf-8"},
      {response(html, "\xFF\xFEx\0"s), html, "utf-16le"},
      {response(html, "\xFF\xFE\0\0x\0\0\0"s), html, "utf-32le"},
      {response(html, russian), html, "koi8-r"},
      {response(html, "<?xml version=\"1.0\"?>" + meta("gbk")), html, "gbk"},
      {response(html, meta("gbk") + std::string(1500, '.')), html, "gbk"},
      {response(html, "<!-- " + meta("big5") + " -->" + meta("gbk")), html, "gbk"},
      {response(html, "<!-- " + meta("big5") + " -->"), html, "iso-8859-1"},
      {response(html, meta("nonsense") + meta("gbk")), html, "utf-8"},
      {"HTTP/1.1 200 OK\r\nX-Content-Type: image/png\r\n\r\nContent-Type: a/b\r\n", html, "utf-8"},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/css\r\nX: charset=gbk\r\n\r\n.", "text/css", "utf-8"},
      {"<html>no header", html, "utf-8"},
  };
  HTTPDetector detector{Logger()};
  for (const Findings& row : rows) expectAtAnySplit(detector, setResponseDefaults, row);
}

TEST(HttpDetector, NotesACharsetThatItCannotConvert) {
  // The flag is set for a name given in the header or in a meta tag, even if a usable tag follows.
  // An empty name, or an encoding shown only by its mark, does not set it.
  const std::pair<std::string, bool> rows[] = {
      {response("text/html; charset=johab", "plain"), true},
      {response("text/html", meta("x-johab") + meta("gbk")), true},
      {response("text/html; charset=", "plain"), false},
      {response("text/html; charset=iso-8859-1", meta("gbk")), false},
      {"\xDD\x73\x66\x73 mark of UTF-EBCDIC", false}};
  HTTPDetector detector{Logger()};
  for (const auto& [stream, names] : rows) {
    detector.init();
    setResponseDefaults(detector);
    feed(detector, {stream});
    EXPECT_EQ(detector.namesUnusableCharset(), names) << stream;
  }
}

TEST(HttpDetector, KeepsTheChunkOnWhichTheDefaultTypeDecides) {
  HTTPDetector detector{Logger()};
  const auto prepare = [](QELDetector& d) { d.setText(PARAM_DEFAULT_CONTENT_TYPE, "image/gif"); };
  // No line names a type, so the default is taken while a chunk is in hand. The check in feed()
  // shows that this chunk is not lost, and an image gets no charset.
  expectAtAnySplit(detector, prepare, {"HTTP/1.1 200 OK\r\n\r\nGIF89a", "image/gif", ""});
}

TEST(HttpDetector, DecidesAtTheTypeLineUnlessAnHttp10LengthMayFollow) {
  const std::string type = "Content-Type: text/html; charset=UTF-8\r\n";
  HTTPDetector detector{Logger()};
  EXPECT_EQ(detector.process({}), QEL_BAD_ARGUMENT);
  // Type and charset are both known here, so an HTTP/1.1 response is decided without waiting for
  // the blank line.
  EXPECT_EQ(detector.process("HTTP/1.1 200 OK\r\n" + type), QEL_OK);
  EXPECT_EQ(detector.param(PARAM_CONTENT_LENGTH).number, 0);
  EXPECT_EQ(detector.param(PARAM_CONTENT_LENGTH_OFFSET).number, 0);

  detector.reset();
  // The HTTP/1.0 status line makes the detector wait for a length. The X-Original- field must not
  // pass for one, although its name ends in the same words.
  const std::string start = "HTTP/1.0 200 OK\r\n" + type + "X-Original-Content-Length: 7\r\n";
  EXPECT_EQ(detector.process(start), QEL_NEED_MORE);
  EXPECT_EQ(detector.process("content-length: 4"), QEL_NEED_MORE);
  // The number is cut between chunks: "4" and "2" must join to 42, and the value is taken only
  // when its line is complete.
  EXPECT_EQ(detector.process("2\r\n"), QEL_OK);
  EXPECT_EQ(detector.param(PARAM_CONTENT_LENGTH).number, 42);
  // The offset counts from the start of the collected text and points at the first digit.
  const size_t offset = detector.param(PARAM_CONTENT_LENGTH_OFFSET).number;
  EXPECT_EQ(detector.getCollected().substr(offset), "42\r\n");
}

TEST(HttpDetector, TakesTheDefaultsAtEitherThreshold) {
  HTTPDetector detector{Logger()};
  setResponseDefaults(detector);
  detector.setNumber(PARAM_HEADER_THRESHOLD, 20);
  EXPECT_EQ(detector.process("HTTP/1.1 200 OK\r\n"), QEL_NEED_MORE);
  // The first line has 17 bytes and these 3 make 20, which reaches the threshold. The unfinished
  // line is then absent from the collected text.
  EXPECT_EQ(detector.process("X: "), QEL_OK);
  EXPECT_EQ(detector.param(PARAM_CONTENT_TYPE).text, "text/html");
  EXPECT_EQ(detector.getCollected(), "HTTP/1.1 200 OK\r\n");

  detector.reset();
  setResponseDefaults(detector);
  // The count covers the body alone: 1022 bytes, then 1023, are too few to settle the charset, and
  // the 1024th brings the default.
  EXPECT_EQ(detector.process(response("text/html", std::string(1022, '.'))), QEL_NEED_MORE);
  EXPECT_EQ(detector.process("."), QEL_NEED_MORE);
  EXPECT_EQ(detector.process("."), QEL_OK);
  EXPECT_EQ(detector.param(PARAM_CHARSET).text, "utf-8");
}

TEST(HttpDetector, FindsTheRequestUrlAtAnySplit) {
  // Host and path are joined with one slash, however many either side brings. A colon in the query
  // does not make a target absolute, while a full URL is used as it stands. The result stays empty
  // if the Host line is cut off or in the body, if the request line lacks a version, or for PUT.
  const std::pair<std::string, std::string> rows[] = {
      {"GET /a/b HTTP/1.1\r\nHost: h.example\r\n\r\n", "h.example/a/b"},
      {"GET //a HTTP/1.1\r\nX-Host: x\r\nhost:\th.example/ \r\n\r\n", "h.example/a"},
      {"GET /r?u=x:y HTTP/1.1\r\nHost: h.example\r\n\r\n", "h.example/r?u=x:y"},
      {"GET http://p.example/a HTTP/1.1\r\nHost: h.example\r\n\r\n", "http://p.example/a"},
      {"POST /f HTTP/1.1\r\nContent-Type: image/png\r\nHost: h.example\r\n\r\n", "h.example/f"},
      {"POST /f HTTP/1.1\r\n\r\nHost: body.example\r\n", ""},
      {"GET /no-version\r\nHost: h.example\r\n\r\n", ""},
      {"GET /a HTTP/1.1\r\nHost: cut.exa", ""},
      {"PUT /a HTTP/1.1\r\nHost: h.example\r\n\r\n", ""},
  };
  HTTPDetector detector{Logger()};
  for (const auto& [request, url] : rows) {
    for (const test::Split& split : test::splitsOf(request, 5)) {
      detector.init();
      feed(detector, split.pieces);
      EXPECT_EQ(detector.param(PARAM_URL).text, url) << split.name << " of " << request;
    }
  }
}

TEST(HttpMethodsDetector, FindsTypeAndCharsetAtAnySplit) {
  const auto post = [](const std::string& fields) {
    return "POST /f HTTP/1.1\r\n" + fields + "\r\nContent-Length: 3\r\n\r\na=b";
  };
  // Unlike in a response, iso-8859-1 is kept as declared. A line with a boundary gives way to a
  // later plain type, and among plain ones the first wins, hence c/d. Without a type even the
  // default charset is not reported.
  const Findings rows[] = {
      {post("Content-Type: Text/Plain; charset=ISO-8859-1"), "text/plain", "iso-8859-1"},
      {post("Content-Type: text/plain; charset=nonsense"), "text/plain", "utf-8"},
      {post("Content-Type: multipart/form-data; boundary=x"), "multipart/form-data", "utf-8"},
      {post("Content-Type: a/b; boundary=x\r\nContent-Type: c/d\r\nContent-Type: e/f"), "c/d",
       "utf-8"},
      {post("X-Content-Type: text/plain"), "", ""},
  };
  HTTPMethodsDetector detector{Logger()};
  for (const Findings& row : rows) expectAtAnySplit(detector, prepareForPost, row);
}

TEST(HttpMethodsDetector, WaitsForTheBodyOfAPostAndTheHeaderOfAGet) {
  const std::string type = "Content-Type: text/plain\r\n";
  HTTPMethodsDetector detector{Logger()};
  prepareForPost(detector);
  // "hello" is 5 of the 11 announced bytes, and " world" brings the other 6.
  EXPECT_EQ(detector.process("POST / HTTP/1.1\r\n" + type + "Content-Length: 11\r\n\r\nhello"),
            QEL_NEED_MORE);
  EXPECT_EQ(detector.process(" world"), QEL_OK);

  detector.init();
  prepareForPost(detector);
  // X-Content-Length is no length, so the body has no known end and only finish() decides.
  EXPECT_EQ(detector.process("POST / HTTP/1.1\r\n" + type + "X-Content-Length: 0\r\n\r\n"),
            QEL_NEED_MORE);
  EXPECT_EQ(detector.finish({}), QEL_OK);

  detector.init();
  detector.setText(PARAM_DEFAULT_CHARSET, "utf-8");
  // A GET has its type already, but is held until the blank line that ends the header.
  EXPECT_EQ(detector.process("GET / HTTP/1.1\r\n" + type), QEL_NEED_MORE);
  EXPECT_EQ(detector.process("Host: h\r\n"), QEL_NEED_MORE);
  EXPECT_EQ(detector.process("\r\n"), QEL_OK);
  EXPECT_EQ(detector.getCollected(), "GET / HTTP/1.1\r\n" + type + "Host: h\r\n\r\n");
}

}  // namespace
}  // namespace qel
