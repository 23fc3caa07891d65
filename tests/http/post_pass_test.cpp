#include <gtest/gtest.h>

#include "run_pass.h"
#include "support/http_messages.h"

namespace qel::test {
namespace {

const std::string kOk11 = "HTTP/1.1 200 OK\r\n";
const std::string kChunkedEnd = "Transfer-Encoding: chunked\r\n\r\n";

TEST(PostPass, WritesAChunkForEachCallWithBodyBytes) {
  LogRecorder log;
  expectCalls(HttpFilterPostProcess,
              {{kOk11 + "A: 1\r\n\r\n", QEL_NEED_MORE, kOk11 + "A: 1\r\n" + kChunkedEnd},
               {"hello", QEL_OK, "5\r\nhello\r\n"},
               {std::string(26, 'x'), QEL_OK, "1a\r\n" + std::string(26, 'x') + "\r\n"},
               {"", QEL_OK, "0\r\n\r\n"}});
  EXPECT_TRUE(
      log.has(QEL_LOG_TRACE, "HttpFilter: http/1.1 response detected, code [962], lhs=30\n"));
}

TEST(PostPass, AChunkedResponseReadsBackInEverySplit) {
  const std::string kept = "Content-Length-Hint: 1\r\nContent-Encoding: br\r\n";
  const std::string body = "one\r\n\r\ntwo\n" + std::string(300, 'x');
  const std::string message = kOk11 + "Content-Length: 3\r\nTrailer: X\r\n" + kept + "\r\n" + body;
  const std::string header = kOk11 + kept + kChunkedEnd;
  for (const Split& split : splitsOf(message)) {
    SCOPED_TRACE(split.name);
    const std::string output = outputOf(HttpFilterPostProcess, split.pieces);
    ASSERT_EQ(output.substr(0, header.size()), header);
    EXPECT_EQ(unchunked(output.substr(header.size())), body);
  }
}

TEST(PostPass, OtherMessagesKeepTheirBody) {
  const std::string framed = "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked("body", 3);
  const std::pair<std::string, std::string> rows[] = {
      {"HTTP/1.0 200 OK\r\ncontent-length: 7\r\nA: 1\r\n\r\nab",
       "HTTP/1.0 200 OK\r\nA: 1\r\ncontent-length: 7\r\n\r\nab"},
      {"POST / HTTP/1.1\r\nContent-Length: 2\r\nTrailer: X\r\nA: 1\r\n\r\nab",
       "POST / HTTP/1.1\r\nContent-Length: 2\r\nA: 1\r\n\r\nab"},
      {kOk11 + "Content-Length: 4\r\nTrailer: X\r\n" + framed, kOk11 + "Trailer: X\r\n" + framed},
  };
  for (const auto& [message, expected] : rows) {
    expectInEverySplit(HttpFilterPostProcess, message, expected);
  }
}

TEST(PostPass, SkippedFramedAndUnfinishedMessagesComeOutByteForByte) {
  const std::string rest = "Content-Length: 2\r\nTrailer: X\r\nA: 1\r\n\r\nab";
  for (const std::string& message :
       {"HTTP/1.1 404 Not Found\r\n" + rest, "HTTP/1.0 500 Oops\r\n" + rest,
        "PUT / HTTP/1.1\r\n" + rest, kOk11 + kChunkedEnd + chunked("body", 3), kOk11 + "A: 1",
        std::string("<html>\n<p>minified</p>")}) {
    expectInEverySplit(HttpFilterPostProcess, message, message);
  }
}

}  // namespace
}  // namespace qel::test
