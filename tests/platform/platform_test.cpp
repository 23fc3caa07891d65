#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/wide_path.h"
#include "support/temp_dir.h"

namespace qel {
namespace {

using namespace std::string_literals;

TEST(Files, ReadsEveryByte) {
  const test::TempDir dir;
  const std::string bytes = "one\0two\r\n\xFF"s + std::string(10000, 'x');
  std::string content = "old";
  EXPECT_TRUE(readFile(dir.write("file", bytes), content));
  EXPECT_EQ(content, bytes);
}

TEST(Files, WhatHoldsNoBytesDoesNotRead) {
  const test::TempDir dir;
  const std::string pipe = dir.path() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string path;
    bool exists;
  } cases[] = {{dir.write("empty", ""), true},
               {dir.path(), true},
               {pipe, true},
               {dir.path() + "/missing", false},
               {"", false}};
  for (const auto& [path, exists] : cases) {
    std::string content = "old";
    EXPECT_FALSE(readFile(path, content)) << path;
    EXPECT_EQ(content, "") << path;
    EXPECT_EQ(fileExists(path), exists) << path;
  }
}

TEST(WidePath, BecomesUtf8OrNothing) {
  EXPECT_EQ(narrowPath(L"/базы/日本/\U0001F600"), "/базы/日本/\U0001F600");
  EXPECT_EQ(narrowPath(std::wstring{L'a', 0xD800}), "");
  EXPECT_EQ(narrowPath(std::wstring{L'a', 0x110000}), "");
}

}  // namespace
}  // namespace qel
