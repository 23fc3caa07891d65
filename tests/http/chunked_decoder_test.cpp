#include "http/chunked_decoder.h"

#include <gtest/gtest.h>

#include "support/splits.h"

namespace qel::test {
namespace {

TEST(ChunkedDecoder, GivesTheSameDataAndVerdictInEverySplit) {
  const struct {
    std::string raw;
    bool trailerAnnounced;
    std::string data;
    QEL_ERROR code;
  } rows[] = {
      {"A\r\n0123456789\r\n0b\r\n0\r\n\r\nabcdef\r\n0\r\n\r\n", false, "01234567890\r\n\r\nabcdef",
       QEL_OK},
      {"2;name=\"v\";x\r\nab\r\n000 ;last\r\n\r\n", false, "ab", QEL_OK},
      {"1\r\na\r\n0\r\nX: 1\r\nY: 2\r\n\r\n", true, "a", QEL_OK},
      {"1\r\na\r\n0\r\n\r\n", true, "a", QEL_OK},
      {"0000000000000001\r\na\r\n", false, "a", QEL_OK},
      {"00000000000000001\r\na\r\n", false, "", QEL_FAILED},
      {"1\r\na\r\n;\r\n", false, "a", QEL_FAILED},
      {"1\r\nab\r\n", false, "a", QEL_FAILED},
      {"1\r\na\rb", false, "a", QEL_FAILED},
      {"1\r\na\r\n0\r\nX: 1\r\n\r\n", false, "a", QEL_FAILED},
      {"0\r\nX: 1\rY", true, "", QEL_FAILED},
  };
  for (const auto& row : rows) {
    for (const Split& split : splitsOf(row.raw)) {
      SCOPED_TRACE(split.name + " of " + row.raw);
      ChunkedDecoder decoder;
      ByteBuffer out;
      QEL_ERROR code = QEL_OK;
      for (const std::string_view piece : split.pieces) {
        if (code == QEL_OK) code = decoder.decodeChunks(piece, row.trailerAnnounced, out);
      }
      ASSERT_EQ(code, row.code);
      ASSERT_EQ(out.take(), row.data);
    }
  }
}

TEST(ChunkedDecoder, ASizeBeyond32BitsReadsAsTheLargestThatFits) {
  ChunkedDecoder decoder;
  ByteBuffer out;
  ASSERT_EQ(decoder.decodeChunks("500000001\r\n", false, out), QEL_OK);
  const std::string piece(0xffff, 'x');
  for (uint32_t left = 0xffffffff; left > 0; left -= 0xffff) {
    ASSERT_EQ(decoder.decodeChunks(piece, false, out), QEL_OK);
    out.clear();
  }
  EXPECT_EQ(decoder.decodeChunks("\r\n1\r\na", false, out), QEL_OK);
  EXPECT_EQ(out.take(), "a");
}

TEST(ChunkedDecoder, NothingAfterTheBodyIsData) {
  ChunkedDecoder decoder;
  ByteBuffer out;
  EXPECT_EQ(decoder.decodeChunks("0\r\n\r\n1\r\na\r\n", false, out), QEL_OK);
  EXPECT_EQ(decoder.decodeChunks("1\r\na\r\n", false, out), QEL_FAILED);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace qel::test
