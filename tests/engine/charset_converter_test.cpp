#include "engine/charset_converter.h"

#include <gtest/gtest.h>

#include <random>

#include "support/charsets.h"
#include "support/log_recorder.h"
#include "support/splits.h"

namespace qel {
namespace {

std::string convertStream(const char* from, const char* to, const test::Pieces& pieces,
                          StrayBytes strayBytes = StrayBytes::kReplace) {
  ICUCharsetConverter converter(Logger(), from, to, strayBytes);
  std::string out;
  for (const std::string_view piece : pieces) out += converter.convert(piece, false).value();
  return out += converter.convert({}, true).value();
}

TEST(CharsetConverter, ConvertsAStreamWhereverItIsSplit) {
  const std::pair<const char*, std::string> cases[] = {{"windows-1251", "Привет, мир! "},
                                                       {"Shift_JIS", "日本語の表 and ASCII "},
                                                       {"ISO-2022-JP", "a 日本語のページ"},
                                                       {"UTF-16LE", "a\U0001F600я"}};
  for (const auto& [charset, phrase] : cases) {
    std::string text;
    while (text.size() < 6000) text += phrase;  // several times the converter's work buffer
    const std::string encoded = test::encode(text, charset);
    SCOPED_TRACE(charset);
    for (const auto& split : test::splitsOf(encoded, 5)) {
      EXPECT_EQ(convertStream(charset, kUtf8, split.pieces), text) << split.name;
    }
    for (const auto& split : test::splitsOf(text, 5)) {
      EXPECT_EQ(convertStream(kUtf8, charset, split.pieces), encoded) << split.name;
    }
  }
}

TEST(CharsetConverter, ConvertsTextThatOutgrowsItsFirstBuffer) {
  const std::string euros(3 << 20, '\x80');
  EXPECT_TRUE(convertStream("windows-1252", kUtf8, {euros}) == test::decode(euros, "windows-1252"));
}

TEST(CharsetConverter, StrayBytesSurviveTheRoundTrip) {
  const std::pair<const char*, std::string> cases[] = {
      {"us-ascii", "caf\xE9 \xFF\x80"},
      {"Shift_JIS", "ok\x82\xA0\x82<b>\xFD\xFE end\x82"},
      {"EUC-JP", "\xA4\xA2\xA4<\xFF>\x8F\xA1"},
      {"gb18030", "a\x81 b"},
      {"utf8", "broken \xC3( \xF0\x9F"}};
  for (const auto& [charset, bytes] : cases) {
    for (const auto& split : test::splitsOf(bytes, 3)) {
      const std::string text = convertStream(charset, kUtf8, split.pieces, StrayBytes::kEscape);
      EXPECT_EQ(convertStream(kUtf8, charset, test::fixedPieces(text, 1), StrayBytes::kRestore),
                bytes)
          << charset << ", " << split.name;
    }
  }
}

std::string noise() {
  std::mt19937 random(1);
  std::string bytes(20001, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random() % 3 ? random() : "\x1B$(B+-"[random() % 7]);
  }
  return bytes;
}

TEST(CharsetConverter, BinaryDataThatPassesForUnicodeSurvivesTheRoundTrip) {
  const std::string bytes = noise();
  for (const char* charset : {"utf-16le", "utf-16be", "utf-32le", "utf-32be", "windows-1252"}) {
    for (const auto& split : test::splitsOf(bytes, 2)) {
      const std::string text = convertStream(charset, kUtf8, split.pieces, StrayBytes::kEscape);
      EXPECT_TRUE(convertStream(kUtf8, charset, test::fixedPieces(text, 777),
                                StrayBytes::kRestore) == bytes)
          << charset << ", " << split.name;
    }
  }
}

TEST(CharsetConverter, NoBytesMakeAStreamFail) {
  for (const char* charset : {"Shift_JIS", "ISO-2022-JP", "ISO-2022-KR", "ISO-2022-CN", "gb18030",
                              "utf-7", "scsu", "utf-16", "HZ"}) {
    EXPECT_NO_THROW({
      const std::string text = convertStream(charset, kUtf8, {noise()}, StrayBytes::kEscape);
      convertStream(kUtf8, charset, {text}, StrayBytes::kRestore);
    }) << charset;
  }
}

TEST(CharsetConverter, AnUnknownNameIsLoggedAndFails) {
  test::LogRecorder log;
  ICUCharsetConverter converter(Logger(test::LogRecorder::callback), "klingon", kUtf8);
  EXPECT_TRUE(log.has(2, "ICUCharsetConverter : unrecognized charset [klingon]\n"));
  EXPECT_FALSE(converter.convert("abc", false));
  EXPECT_FALSE(converter.convertOnce("abc"));

  EXPECT_FALSE(isCharsetUsable("klingon"));
  EXPECT_FALSE(isCharsetUsable(""));
  EXPECT_TRUE(isCharsetUsable("KOI8-R"));
}

}  // namespace
}  // namespace qel
