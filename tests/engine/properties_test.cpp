#include "engine/properties.h"

#include <gtest/gtest.h>

#include "support/charsets.h"

namespace qel {
namespace {

using namespace std::string_literals;

std::pair<QEL_ERROR, std::string> read(PropertyList& list, int type, int index = 0) {
  const void* value = "";
  size_t length = 0;
  const QEL_ERROR result = list.get(type, index, value, length);
  return {result, std::string(static_cast<const char*>(value), length)};
}

TEST(Properties, GetFindsTheFirstMatchThatIsNotEmpty) {
  PropertyList list;
  list.encoding = "utf-8";
  list.records = {makeStringRecord(QEL_PT_SN_MESSAGE_SUBJECT, 0, ""),
                  makeStringRecord(QEL_PT_SN_MESSAGE_SUBJECT, 4, "second"),
                  makeStringRecord(QEL_PT_SN_MESSAGE_BODY, 0, ""),
                  makeStringRecord(QEL_PT_TO_NAME, 1, "Ann"),
                  makeStringRecord(QEL_PT_TO_NAME, 2, "Bob"),
                  makeNumberRecord(QEL_PT_DIRECTION, 0, 0x01010101),
                  makeStringRecord(30, 0, "no such type"),
                  {.type = QEL_PT_SOURCE, .value = {}, .raw = {}}};
  const struct {
    int type, index;
    QEL_ERROR result;
    std::string bytes;
  } cases[] = {{QEL_PT_SN_MESSAGE_SUBJECT, 9, QEL_OK, "second"},
               {QEL_PT_SN_MESSAGE_BODY, 0, QEL_NOT_APPLICABLE, ""},
               {QEL_PT_TO_NAME, 2, QEL_OK, "Bob"},
               {QEL_PT_TO_NAME, 0, QEL_NOT_APPLICABLE, ""},
               {QEL_PT_DIRECTION, 7, QEL_OK, "\1\1\1\1"},
               {30, 0, QEL_NOT_APPLICABLE, ""},
               {QEL_PT_SOURCE, 0, QEL_FAILED, ""}};
  for (const auto& [type, index, result, bytes] : cases) {
    EXPECT_EQ(read(list, type, index), std::pair(result, bytes)) << type << "/" << index;
  }
}

TEST(Properties, TextsCrossInTheListsEncoding) {
  PropertyList list;
  list.records = {makeSpanStringRecord(QEL_PT_FROM_NAME, 0, 3, 9, "Аня")};
  for (const char* charset : {"windows-1251", "UTF-16LE"}) {
    list.encoding = charset;
    EXPECT_EQ(list.set(QEL_PT_FROM_NAME, 0, test::encode("Боря", charset)), QEL_OK);
    EXPECT_EQ(*list.records[0].value.get<std::string>(), "Боря");
    EXPECT_EQ(read(list, QEL_PT_FROM_NAME), std::pair(QEL_OK, test::encode("Боря", charset)));
  }

  list.encoding = "klingon";
  EXPECT_EQ(list.set(QEL_PT_FROM_NAME, 0, "x"), QEL_UNSUPPORTED);
  EXPECT_EQ(read(list, QEL_PT_FROM_NAME), std::pair(QEL_UNSUPPORTED, "Боря"s));
  EXPECT_EQ(list.set(QEL_PT_FROM_NAME, 0, ""), QEL_OK);
}

TEST(Properties, SetEscapesByTheListsMode) {
  const std::string text = "a b&\"/\n\f~я\0z"s;
  const std::pair<EscapeMode, std::string> cases[] = {
      {EscapeMode::kNone, text},
      {EscapeMode::kUrl, "a+b%26%22%2F%0A%0C~%D1%8F%00z"},
      {EscapeMode::kJson, R"(a b&\"\/\n\u000c~я)"},
      {EscapeMode::kDoubleJson, R"(a b&\\\"\\\/\\n\\u000c~я)"}};
  for (const auto& [mode, stored] : cases) {
    PropertyList list{{makeStringRecord(QEL_PT_SN_MESSAGE_BODY, 0, "old")}, "utf-8", mode};
    EXPECT_EQ(list.set(QEL_PT_SN_MESSAGE_BODY, 5, text), QEL_OK);
    EXPECT_TRUE(list.records[0].changed);
    EXPECT_EQ(*list.records[0].value.get<std::string>(), stored);
  }
}

TEST(Properties, OnlyWritableRecordsAreSet) {
  PropertyList list;
  list.records = {makeStringRecord(QEL_PT_FROM_ID, 0, "id"),
                  makeStringRecord(QEL_PT_DIRECTORY, 1, "inbox")};
  EXPECT_EQ(list.set(QEL_PT_FROM_ID, 0, "x"), QEL_NOT_APPLICABLE);
  EXPECT_EQ(list.set(QEL_PT_DIRECTORY, 0, "x"), QEL_NOT_APPLICABLE);
  EXPECT_FALSE(list.records[0].changed || list.records[1].changed);
  EXPECT_EQ(list.set(QEL_PT_DIRECTORY, 1, "x"), QEL_OK);
}

}  // namespace
}  // namespace qel
