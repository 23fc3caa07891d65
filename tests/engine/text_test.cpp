#include "engine/text.h"

#include <gtest/gtest.h>

#include "engine/stream_kind.h"

namespace qel {
namespace {

TEST(StreamKind, IsGuessedFromTheFirstBytes) {
  const std::pair<std::string_view, StreamKind> cases[] = {
      {"HTTP/1.0 200 OK", kStreamResponse10},   {"HTTP/1.1", kStreamResponse11},
      {"HTTP/2 200 OK", kStreamResponseBody},   {"POST /form", kStreamPostRequest},
      {"GET / HTTP/1.1", kStreamGetRequest},    {"get / HTTP/1.1", kStreamResponseBody},
      {"GET / H", kStreamResponseBody},         {"<!DOCTYPE html>", kStreamResponseBody},
      {std::string_view(), kStreamResponseBody}};
  for (const auto& [start, kind] : cases) EXPECT_EQ(detectHttpKind(start), kind) << start;
}

TEST(Text, CountsWords) {
  const std::pair<std::string_view, size_t> cases[] = {
      {"", 0}, {",,,", 0}, {"one,two  three", 3}, {"a\tb\r\nc", 1}, {"a\vb.c:d;e ", 5}};
  for (const auto& [text, words] : cases) EXPECT_EQ(countWords(text), words) << text;
}

TEST(Text, FoldsCaseUnlessTheTextMoreThanDoubles) {
  EXPECT_EQ(utf8FoldCase("Plain ASCII"), "plain ascii");
  EXPECT_EQ(utf8FoldCase("ПРИВЕТ Straße"), "привет strasse");
  EXPECT_EQ(utf8FoldCase("ΐ"), "");
}

TEST(Text, PageTypeSuffixNamesTheEvent) {
  const struct {
    std::string_view pageType;
    int sn, wm;
  } cases[] = {{"text/x-list", 2, 7}, {"a-list-view", 3, 8}, {"-post", 4, 9},
               {"x-List", -1, -1},    {"list", -1, -1},      {"x-list-", -1, -1}};
  for (const auto& [pageType, sn, wm] : cases) {
    EXPECT_EQ(snPageType(pageType), sn) << pageType;
    EXPECT_EQ(wmPageType(pageType), wm) << pageType;
  }
}

}  // namespace
}  // namespace qel
