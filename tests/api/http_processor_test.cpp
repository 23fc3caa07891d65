/*
 * Feeds HTTP messages to the processor in pieces and compares what its callback hands back, joined
 * into one string, with the text expected. The fixture owns one engine and one processor, and
 * startNextMessage replaces the processor between messages. Where a message is split, its pieces
 * go in first and an empty piece then marks the end. Depending on the message, the result is a
 * decoded body without its old framing, an error without output, or the message as it came with
 * QEL_SKIP.
 */
#include <gtest/gtest.h>
#include <qelengine/qelengine.h>

#include <optional>
#include <random>
#include <string>

#include "api/read_back.h"
#include "support/http_messages.h"
#include "support/log_recorder.h"
#include "support/splits.h"

namespace qel::test {
namespace {

// The context is output_, as process() passes it. Appending makes the result independent of how
// the output is cut, but an empty delivery counts as a failure.
void collect(void* context, const void* data, size_t length) {
  EXPECT_GT(length, 0u);
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), length);
}

// Longer than one step of the inflater, and varied enough to need Huffman tables of its own.
std::string longPage() {
  // The fixed seed gives the same page on each run, because the standard defines this generator's
  // sequence.
  std::mt19937 random(1);
  std::string page;
  while (page.size() < 70'000) {
    page += "<li class=\"entry\"><a href=\"/a/long/way/down\">" + std::to_string(random()) + "\n";
  }
  return page;
}

class HttpProcessor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QEL_CreateEngine(nullptr, nullptr, silentLog, &engine_), QEL_OK);
    ASSERT_EQ(QEL_InitHttpProcessor(engine_, &processor_), QEL_OK);
  }
  // The processor goes before the engine it was made from.
  void TearDown() override {
    EXPECT_EQ(QEL_ClearHttpProcessor(processor_), QEL_OK);
    QEL_StopEngine(engine_);
  }

  // Drops the output and the state of the last message. An ASSERT that fails in here leaves just
  // this helper, not the test that called it.
  void startNextMessage() {
    output_.clear();
    ASSERT_EQ(QEL_ClearHttpProcessor(processor_), QEL_OK);
    ASSERT_EQ(QEL_InitHttpProcessor(engine_, &processor_), QEL_OK);
  }

  QEL_ERROR process(std::string_view data) {
    return QEL_HttpProcess(processor_, data.data(), data.size(), &output_, collect);
  }

  void expectInEverySplit(const std::string& message, const std::string& expected) {
    for (Split& split : splitsOf(message, 8)) {
      startNextMessage();
      // An empty piece is a null pointer with length 0. It ends the message, which an HTTP/1.0
      // response needs before it gives its output.
      split.pieces.emplace_back();
      for (const std::string_view piece : split.pieces) {
        const QEL_ERROR code = process(piece);
        ASSERT_TRUE(code == QEL_OK || code == QEL_NEED_MORE) << code << ", " << split.name;
      }
      // Comparing inside ASSERT_TRUE keeps two pages of 70,000 bytes out of the failure text.
      ASSERT_TRUE(output_ == expected) << split.name;
    }
  }

  qel_engine* engine_ = nullptr;
  qel_http_processor* processor_ = nullptr;
  std::string output_;
};

TEST_F(HttpProcessor, DecodesEveryCodingAndFramingInEverySplit) {
  const std::string page = longPage();
  const std::pair<std::string, std::string> codings[] = {{"identity", page},
                                                         {"gzip", gzip(page)},
                                                         {"deflate", zlibDeflate(page)},
                                                         {"deflate", rawDeflate(page)}};
  // The second value is the header line that the output gains: an HTTP/1.0 result is expected to
  // state the length of the decoded page, an HTTP/1.1 result states none.
  const std::pair<std::string, std::string> versions[] = {
      {"HTTP/1.1 200 OK\r\n", ""},
      {"HTTP/1.0 200 OK\r\n", "Content-Length: " + std::to_string(page.size()) + "\r\n"}};

  for (const auto& [coding, body] : codings) {
    std::string withTrailer = chunked(body, 4000);
    // The last two characters are the CRLF that closes the chunked body, so the trailer field has
    // to go in front of them.
    withTrailer.insert(withTrailer.size() - 2, "X: 1\r\n");
    // The first CR ends the first size line, so the extension directly follows the chunk size.
    withTrailer.insert(withTrailer.find('\r'), ";extension=1");
    const std::string framings[] = {
        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
        "Transfer-Encoding: chunked\r\nTrailer: X\r\n\r\n" + withTrailer,
        "Transfer-Encoding: chunked\r\n\r\n" + withTrailer};
    for (const auto& [status, newLength] : versions) {
      for (const std::string& rest : framings) {
        const std::string message = status + "Content-Encoding: " + coding + "\r\n" + rest;
        SCOPED_TRACE(message.substr(0, message.find("\r\n\r\n")));
        expectInEverySplit(message, status + newLength + "\r\n" + page);
      }
    }
  }
}

TEST_F(HttpProcessor, GivesOutputOnlyWithASuccess) {
  const std::string start = "HTTP/1.1 200 OK\r\nContent-Encoding: ";
  const struct {
    std::string message;
    QEL_ERROR code;
    bool comesBack;
  } rows[] = {
      {start + "compress\r\n\r\nbody", QEL_UNSUPPORTED, false},
      {start + "gzip\r\n\r\nthis is not gzip", QEL_DECODE_FAILED, false},
      {start + "deflate\r\n\r\n\x07 is no block", QEL_DECODE_FAILED, false},
      {start + "deflate\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n\x07\x07??", QEL_SKIP, true},
  };
  for (const auto& row : rows) {
    startNextMessage();
    EXPECT_EQ(process(row.message), row.code) << row.message;
    EXPECT_EQ(output_, row.comesBack ? row.message : "");
  }
}

// An HTTP/1.0 response comes out whole at its end. When neither its framing nor its coding can be
// undone, it comes out as it came, so that a receiver reads the codings that are still on its body.
TEST_F(HttpProcessor, AnHttp10ResponseThatCannotBeUndoneComesBackAsItCame) {
  const std::string start = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: ";
  const std::string chunkedLine = "Transfer-Encoding: chunked\r\n\r\n";
  // Receivers take a trailer that no Trailer line announced; the filter takes it for bad framing.
  const std::string trailer = "0\r\nX-Extra: 1\r\n\r\n";
  const std::string undone[] = {
      start + "gzip\r\n" + chunkedLine + "10\r\nthis is not gzip\r\n" + trailer,
      start + "deflate\r\n" + chunkedLine + "10\r\n\x07 is no block!!!\r\n" + trailer,
      start + "gzip\r\n" + chunkedLine + "10\r\nthis is not gzip??"};
  // Where one stage succeeds, or there is only one, its answer decides as in any other response.
  const std::string notGzip = start + "gzip\r\nContent-Length: 16\r\n\r\nthis is not gzip";
  // The framing breaks after a whole chunk of 3 bytes and no coding is named, so those 3 bytes
  // come out with a new length.
  const std::string cutShort = "HTTP/1.0 200 OK\r\n" + chunkedLine + "3\r\nabc??";

  const struct {
    std::string message;
    QEL_ERROR code;
    std::string expected;
    std::optional<std::string> readBody;  // what a receiver reads, when the message is whole
  } rows[] = {{undone[0], QEL_SKIP, undone[0], "this is not gzip"},
              {undone[1], QEL_SKIP, undone[1], "\x07 is no block!!!"},
              {undone[2], QEL_SKIP, undone[2], std::nullopt},
              {notGzip, QEL_DECODE_FAILED, "", std::nullopt},
              {cutShort, QEL_OK, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc", "abc"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    for (Split& split : splitsOf(row.message, 8)) {
      startNextMessage();
      for (const std::string_view piece : split.pieces) {
        // No piece gets a final answer, even when the fault lies in an early one; the empty call
        // below brings it.
        ASSERT_EQ(process(piece), QEL_NEED_MORE) << split.name;
      }
      ASSERT_EQ(process({}), row.code) << split.name;
      ASSERT_TRUE(output_ == row.expected) << split.name << "\n" << output_;
    }
    if (!row.readBody) continue;
    // output_ still holds the result of the last split, which the loop has found equal to the
    // expected text.
    const ReadBack read = readBack(output_);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.body, *row.readBody);
  }
}

TEST_F(HttpProcessor, RefusesNullArguments) {
  qel_http_processor* other = nullptr;
  EXPECT_EQ(QEL_InitHttpProcessor(nullptr, &other), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_InitHttpProcessor(engine_, nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_HttpProcess(nullptr, "a", 1, nullptr, collect), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_HttpProcess(processor_, "a", 1, nullptr, nullptr), QEL_BAD_ARGUMENT);
  // Null data is refused here because the length is 1; with length 0 it is how the other tests end
  // a message.
  EXPECT_EQ(QEL_HttpProcess(processor_, nullptr, 1, nullptr, collect), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_ClearHttpProcessor(nullptr), QEL_BAD_ARGUMENT);
}

}  // namespace
}  // namespace qel::test
