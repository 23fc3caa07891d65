#include <gtest/gtest.h>

#include "http/header_field.h"
#include "run_pass.h"
#include "support/http_messages.h"

namespace qel::test {
namespace {

const std::string kOk10 = "HTTP/1.0 200 OK\r\n";
const std::string kOk11 = "HTTP/1.1 200 OK\r\n";
const std::string kPost = "POST /form HTTP/1.1\r\n";
const std::string kChunked = "Transfer-Encoding: chunked\r\n";
const std::string kGzip = "Content-Encoding: gzip\r\n";
const std::string kEnd = "\r\n";
const std::string kText = "<p>Hello, hello, hello.</p>";

void expectOutput(const std::string& message, const std::string& expected) {
  expectInEverySplit(HttpFilterProcess, message, expected);
}

TEST(FieldValue, NeedsTheWholeNameAtTheStartOfTheLine) {
  EXPECT_EQ(fieldValue("hOsT: \t a b \r\n", "Host"), "a b");
  EXPECT_EQ(fieldValue("Host:", "Host"), "");
  for (const char* line : {"Host", "Hosts: a", "X-Host: a", " Host: a", ""}) {
    EXPECT_EQ(fieldValue(line, "Host"), std::nullopt) << line;
  }
}

TEST(InputPass, DropsTheLinesThatNoLongerHold) {
  const std::string lines =
      "content-length: 5\r\nA: 1\r\nTRAILER: X\r\n"
      "transfer-encoding:Chunked \r\nB: 2\r\nCONTENT-ENCODING:\tX-Gzip\r\n\r\n";
  const std::string body = chunked(gzip(kText), 7);
  expectOutput(kOk11 + lines + body, kOk11 + "A: 1\r\nB: 2\r\n\r\n" + kText);
  expectOutput(kPost + lines + body, kPost + "content-length: 5\r\nA: 1\r\nB: 2\r\n\r\n" + kText);
  expectOutput(kOk10 + lines + body, kOk10 + "A: 1\r\nB: 2\r\nContent-Length: 27\r\n\r\n" + kText);
  expectOutput("http/1.1 200 OK\nTransfer-Encoding: identity\nContent-Encoding: identity\n\nx",
               "http/1.1 200 OK\n\nx");
  expectOutput("HTTP/2.0 200 OK\r\nContent-Length: 1\r\n\r\nx", "HTTP/2.0 200 OK\r\n\r\nx");
}

TEST(InputPass, KeepsFieldsThatOnlyResembleItsOwn) {
  const std::string lines =
      "X-Original-Content-Length: 0\r\nContent-Length-Hint: 9\r\nTrailer-Park: a\r\n"
      "Transfer-Encodings: chunked\r\nContent-Encoding-Was: gzip\r\n";
  expectOutput(kOk11 + lines + "\r\nabc", kOk11 + lines + "\r\nabc");
  expectOutput(kOk10 + lines + "\r\nabc", kOk10 + lines + "Content-Length: 3\r\n\r\nabc");
}

TEST(InputPass, LeavesWhatItCannotDecodeReadable) {
  const std::string zipped = gzip(kText);
  const std::string framed = chunked(zipped, 9);
  const std::string brotli = "Content-Encoding: br\r\n";
  const std::string list = "Transfer-Encoding: gzip, chunked\r\n";
  const std::string transferGzip = "Transfer-Encoding: gzip\r\n";
  const std::string trailer = "Trailer: X\r\n";
  const struct {
    std::string lines, body, linesOut, bodyOut;
  } rows[] = {
      {brotli, zipped, brotli, zipped},
      {kChunked + brotli, framed, brotli, zipped},
      {"Content-Encoding: gzip, br\r\n", zipped, "Content-Encoding: gzip, br\r\n", zipped},
      {"Content-Encoding: gzipped\r\n", zipped, "Content-Encoding: gzipped\r\n", zipped},
      {kGzip + brotli, zipped, kGzip + brotli, zipped},
      {brotli + kGzip, zipped, brotli, kText},
      {kGzip + kGzip, gzip(zipped), kGzip, zipped},
      {list + kGzip + trailer, framed, list + kGzip + trailer, framed},
      {kGzip + trailer + list, framed, kGzip + trailer + list, framed},
      {transferGzip + kChunked, framed, transferGzip + kChunked, framed},
      {kChunked + transferGzip, framed, kChunked + transferGzip, framed},
      {kChunked + kChunked, framed, "", zipped},
  };
  for (const auto& row : rows) {
    expectOutput(kOk11 + row.lines + kEnd + row.body, kOk11 + row.linesOut + kEnd + row.bodyOut);
  }
}

TEST(InputPass, RepeatedLengthPassesUnlessANewOneIsWritten) {
  const std::string rest = "Content-Length: 9\r\nContent-Length: 9\r\n\r\nabc";
  expectOutput(kOk11 + rest, kOk11 + "Content-Length: 9\r\n\r\nabc");
  expectOutput(kOk10 + rest, kOk10 + "Content-Length: 3\r\n\r\nabc");
}

TEST(InputPass, SkippedMessagesComeOutByteForByte) {
  const std::string rest =
      "Content-Length: 0\r\nTrailer: X\r\n" + kChunked + kGzip + kEnd + chunked(gzip(kText), 5);
  for (const std::string start : {"HTTP/1.1 404 Not Found\r\n", "HTTP/1.0 302 Found\r\n",
                                  "PUT / HTTP/1.1\r\n", "get / HTTP/1.1\r\n", "<html>\n", "\r\n"}) {
    expectOutput(start + rest, start + rest);
  }
}

TEST(InputPass, TheEndReleasesAnOpenLineOnce) {
  for (const std::string& stream : {kText, "<html>\n" + kText, kOk11 + "A: 1", kOk10 + "A: 1"}) {
    expectOutput(stream, stream);
  }
  expectCalls(HttpFilterProcess,
              {{kText, QEL_NEED_MORE}, {"", QEL_NEED_MORE, kText}, {"", QEL_NEED_MORE}});
}

TEST(InputPass, AnswersCallByCall) {
  LogRecorder log;
  expectCalls(HttpFilterProcess, {{kOk11 + "A:", QEL_NEED_MORE, kOk11},
                                  {" 1\r\n", QEL_OK, "A: 1\r\n"},
                                  {"Content-Length: 2\r\n", QEL_OK},
                                  {kEnd, QEL_NEED_MORE, kEnd},
                                  {"ab", QEL_OK, "ab"},
                                  {"", QEL_NEED_MORE}});
  EXPECT_TRUE(log.has(QEL_LOG_DEBUG, "Deleting content-length: code [362]\n"));
  EXPECT_TRUE(log.has(QEL_LOG_TRACE, "HttpFilter: pass data, code [833], size [0]\n"));
  EXPECT_TRUE(
      log.has(QEL_LOG_TRACE,
              "HttpFilter: retcode [1], stored size=[17], filtered size=[2], code [1410]\n"));
}

TEST(InputPass, HoldsAnHttp10ResponseUntilTheEnd) {
  expectCalls(HttpFilterProcess, {{kOk10 + "Content-Length: 10\r\nA: 1\r\n", QEL_NEED_MORE},
                                  {"\r\nab", QEL_NEED_MORE},
                                  {"c", QEL_NEED_MORE},
                                  {"", QEL_OK, kOk10 + "A: 1\r\nContent-Length: 3\r\n\r\nabc"},
                                  {"", QEL_NEED_MORE}});
}

TEST(InputPass, CompressIsNotDecoded) {
  expectCalls(HttpFilterProcess,
              {{kOk11 + "Content-Encoding: compress\r\n\r\n", QEL_NEED_MORE, kOk11 + kEnd},
               {"body", QEL_UNSUPPORTED}});
}

TEST(InputPass, BytesThatFailBothStagesComeBackAsGiven) {
  const std::string lines = kChunked + kGzip + kEnd;
  const std::string damaged = "c\r\nnot gzip dataXX";
  expectCalls(HttpFilterProcess,
              {{kOk11 + lines + damaged, QEL_SKIP, kOk11 + lines + damaged}, {"", QEL_NEED_MORE}});
  // The held response is the call's bytes.
  expectCalls(HttpFilterProcess,
              {{kOk10 + lines + damaged, QEL_NEED_MORE}, {"", QEL_SKIP, kOk10 + lines + damaged}});
}

TEST(InputPass, KnowsFromTheHeaderWhetherItDecodes) {
  const std::pair<std::string, bool> rows[] = {
      {kPost + kChunked, true},
      {kPost + kGzip, true},
      {kOk10 + "Content-Encoding: deflate\r\n", true},
      {kPost + "Content-Encoding: identity\r\n", false},
      {kPost + kGzip + "Transfer-Encoding: br\r\n", false},
      {"PUT / HTTP/1.1\r\n" + kChunked, false},
  };
  for (const auto& [lines, decodes] : rows) {
    HttpFilterState state{Logger()};
    std::string_view out;
    HttpFilterProcess(state, lines, out);
    EXPECT_EQ(state.decodesBody(), decodes) << lines;
  }
}

}  // namespace
}  // namespace qel::test
