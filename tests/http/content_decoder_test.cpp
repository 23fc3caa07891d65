#include "http/content_decoder.h"

#include <gtest/gtest.h>

#include "support/http_messages.h"
#include "support/log_recorder.h"
#include "support/splits.h"

namespace qel::test {
namespace {

using namespace std::string_literals;

const std::string kText = "It was the best of times, it was the worst of times.";
const std::string kErrorPrefix = "[CE decompressor]: Error while processing content unencoding: ";
constexpr size_t kGzipFixedSize = 10;

template <class Decoder>
void expectDecoded(const std::string& body, const std::string& expected) {
  for (const Split& split : splitsOf(body)) {
    SCOPED_TRACE(split.name);
    Decoder decoder{Logger()};
    ByteBuffer out;
    for (const std::string_view piece : split.pieces) {
      ASSERT_NE(decoder.decode(piece, out), QEL_DECODE_FAILED);
    }
    ASSERT_EQ(out.take(), expected);
  }
}

// A stored deflate block. The first byte holds the block's three header bits and five free ones.
std::string storedBlock(char firstByte, const std::string& data) {
  const size_t size = data.size();
  return std::string{firstByte, char(size), char(size >> 8), char(~size), char(~size >> 8)} + data;
}

TEST(GzipDecoder, PassesOverEveryCombinationOfOptionalFields) {
  const std::string member = gzip(kText);
  for (char flags = 0; flags < 32; ++flags) {
    SCOPED_TRACE(int{flags});
    std::string header = member.substr(0, kGzipFixedSize);
    header[3] = flags;
    if (flags & 4) header += "\x03\x01" + std::string(0x103, '\0');
    if (flags & 8) header += "page.html\0"s;
    if (flags & 16) header += "a comment\0"s;
    if (flags & 2) header += "\0\0"s;
    expectDecoded<GzipDecoder>(header + member.substr(kGzipFixedSize), kText);
  }
}

TEST(GzipDecoder, ReadsEveryMemberAndIgnoresPadding) {
  expectDecoded<GzipDecoder>(gzip(kText) + gzip("") + gzip("more"), kText + "more");
  expectDecoded<GzipDecoder>(gzip(kText) + std::string(30, '\0') + gzip("no"), kText);
}

TEST(GzipDecoder, AnswersCallByCall) {
  LogRecorder log;
  GzipDecoder decoder{Logger(LogRecorder::callback)};
  ByteBuffer out;
  for (const std::string& piece : {"\x1f\x8b\x08\x08"s, "\0\0\0\0\0\x03na"s, "me\0"s}) {
    EXPECT_EQ(decoder.decode(piece, out), QEL_NEED_MORE);
  }
  EXPECT_EQ(log.text(),
            "[CE decompressor]: gzip underflow at 434\n"
            "[CE decompressor]: gzip underflow at 475\n"
            "[CE decompressor]: no data at 500\n");
  const std::string data = rawDeflate(kText);
  EXPECT_EQ(decoder.decode(data.substr(0, 1), out), QEL_OK);
  EXPECT_EQ(decoder.decode(data.substr(1), out), QEL_OK);
  EXPECT_EQ(decoder.decode("checksum", out), QEL_NEED_MORE);
  EXPECT_EQ(out.take(), kText);
}

TEST(GzipDecoder, FailsOnDamageAndThenStartsAfresh) {
  const std::string unknown = "Unknown failure within decompression software.\n";
  const struct {
    size_t at;
    char byte;
    std::string message;
  } rows[] = {{1, 'x', unknown},
              {2, 7, unknown},
              {3, 32, unknown},
              {kGzipFixedSize, 7, "invalid block type\n"}};
  for (const auto& row : rows) {
    LogRecorder log;
    GzipDecoder decoder{Logger(LogRecorder::callback)};
    ByteBuffer out;
    std::string body = gzip(kText);
    body[row.at] = row.byte;
    EXPECT_EQ(decoder.decode(body, out), QEL_DECODE_FAILED);
    EXPECT_TRUE(log.has(QEL_LOG_TRACE, kErrorPrefix + row.message)) << log.text();
    EXPECT_EQ(decoder.decode(gzip(kText), out), QEL_OK);
    EXPECT_EQ(out.take(), kText);
  }
}

// The last input byte of a raw stream may stand for output on both sides of a step's end.
TEST(DeflateDecoder, DrainsWhatZlibStillHolds) {
  for (size_t size = 65530; size < 65830; ++size) {
    const std::string text(size, 'a');
    DeflateDecoder decoder{Logger()};
    ByteBuffer out;
    ASSERT_EQ(decoder.decode(rawDeflate(text), out), QEL_OK) << size;
    ASSERT_EQ(out.size(), size);
  }
}

TEST(DeflateDecoder, ReadsBothFormatsAndIgnoresWhatFollows) {
  for (const std::string& text : {""s, "a"s, kText}) {
    expectDecoded<DeflateDecoder>(zlibDeflate(text) + "\r\n" + kText, text);
    expectDecoded<DeflateDecoder>(rawDeflate(text) + "\r\n" + kText, text);
  }
}

TEST(DeflateDecoder, TellsTheFormatsApartWhenBothStartsFit) {
  // Raw streams that open with the zlib header 78 9c. As zlib data, the length's upper byte opens
  // a stored block, or a compressed one that yields bytes before it fails.
  for (const size_t size : {0x009c, 0x029c, 0x739c}) {
    std::string text;
    while (text.size() < size) text += kText;
    text.resize(size);
    expectDecoded<DeflateDecoder>(storedBlock(0x78, text) + rawDeflate("end"), text + "end");
  }

  // A zlib stream that opens like a stored block: 78 01 01 fe fe.
  const std::string text(0xfefe, 'z');
  const std::string wrapped = zlibDeflate(text);
  const std::string checksum = wrapped.substr(wrapped.size() - 4);
  expectDecoded<DeflateDecoder>("\x78\x01" + storedBlock(1, text) + checksum, text);
}

TEST(DeflateDecoder, LaterDamageIsAFailureEvenIfItReadsAsRawDeflate) {
  DeflateDecoder decoder{Logger()};
  ByteBuffer out;
  const std::string wrapped = zlibDeflate(kText);
  EXPECT_EQ(decoder.decode(wrapped.substr(0, wrapped.size() - 4), out), QEL_OK);
  EXPECT_EQ(decoder.decode(rawDeflate("intruder"), out), QEL_DECODE_FAILED);
  EXPECT_EQ(decoder.decode(rawDeflate("intruder"), out), QEL_DECODE_FAILED);
  EXPECT_EQ(out.take(), kText);
}

}  // namespace
}  // namespace qel::test
