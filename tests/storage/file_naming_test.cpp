/*
 * Checks which printf-like formats are accepted as file name patterns, and which names the
 * accepted ones give.
 */
#include "storage/file_naming.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// The precision is a minimum, so 12345 keeps its five digits under `%.4d`, and a length modifier
// such as `hh` does not cut 257 down to one byte.
TEST(FileNameFormat, FillsInPrefixNumberAndPostfix) {
  const struct {
    const char* format;
    int number;
    const char* name;
  } cases[] = {
      {"%s%.4d%s", 1, "wf0001.dat"},       {"%s%.4d%s", 12345, "wf12345.dat"},
      {"%s-%03u%s", 7, "wf-007.dat"},      {"v2/%s%#x%s.z", 26, "v2/wf0x1a.dat.z"},
      {"%%%s%%d%i%s%%", 3, "%wf%d3.dat%"}, {"%s%04ld%s", 5, "wf0005.dat"},
      {"%s%hhd%s", 257, "wf257.dat"},
  };
  for (const auto& row : cases) {
    const auto format = FileNameFormat::parse(row.format);
    ASSERT_TRUE(format) << row.format;
    EXPECT_EQ(format->apply("wf", row.number, ".dat"), row.name);
  }
}

TEST(FileNameFormat, RefusesAnyOtherConversions) {
  for (const char* format :
       {"", "wf.dat", "%s%s", "%s%d", "%d%s%s", "%s%s%s", "%s%d%s%s", "%s%d%s%n", "%s%n%s",
        "%s%d%s%", "%s%*d%s", "%s%f%s", "%s%c%s", "%s%%d%s", "%1$s%2$d%3$s", "%ls%d%s",
        "%s%999999999d%s", "%s%.999999999d%s"}) {
    EXPECT_FALSE(FileNameFormat::parse(format)) << format;
  }
  // The length 7 takes in the zero byte, where a reader of C strings would stop early.
  EXPECT_FALSE(FileNameFormat::parse(std::string_view("%s\0%d%s", 7)));
}

}  // namespace
}  // namespace qel
