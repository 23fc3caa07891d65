/*
 * Pins down how any text, well formed or not, is split into the parts of a URL, and which hosts
 * count as numeric. Each table row holds a text with its expected parts, slash count and flag
 * bits. The second test passes bare hosts, so the flags that come back describe the host alone.
 */
#include "urldb/parsed_url.h"

#include <gtest/gtest.h>

namespace um {
namespace {

// A colon after a name without a dot ends a scheme, so "a:8080/x" has the numeric host 8080, while
// "a.b:8080/x" has a port. The first '@' ends the user, and the first colon after the host starts
// the port, even if no digits follow.
TEST(ParsedURL, SplitsAnyText) {
  const struct {
    std::string_view url, scheme, user, host, port, rest;
    uint32_t slashes, flags;
  } cases[] = {
      {"", "", "", "", "", "", 0, 0},
      {"s://a.b:80/x?y", "s", "", "a.b", "80", "/x?y", 2, 1 | 8},
      {"svn+ssh:///a.b", "svn+ssh", "", "a.b", "", "", 3, 1 | 2},
      {"://a.b", "", "", "a.b", "", "", 2, 1},
      {"a-b.c/x", "", "", "a-b.c", "", "/x", 0, 0},
      {"a.b:8080/x", "", "", "a.b", "8080", "/x", 0, 8},
      {"a.b:8o:1#f", "", "", "a.b", "8o:1", "#f", 0, 8 | 16},
      {"a.b:", "", "", "a.b", "", "", 0, 8},
      {"a:8080/x", "a", "", "8080", "", "/x", 0, 1 | 32 | 64},
      {"//a.b/x", "", "", "", "", "//a.b/x", 0, 0},
      {"u@h/x", "", "u", "h", "", "/x", 0, 4},
      {"m:u@h", "m", "u", "h", "", "", 0, 1 | 4},
      {"s://u:p@v@h?q@r", "s", "u:p", "v@h", "", "?q@r", 2, 1 | 4},
      {"[::1]:80/x", "", "", "[::1]", "80", "/x", 0, 8},
      {"[a/b]c", "", "", "[a/b]", "", "c", 0, 0},
      {"[a:1/x", "", "", "[a", "1", "/x", 0, 8},
      {"\xE9:1", "", "", "\xE9", "1", "", 0, 8},
  };
  for (const auto& row : cases) {
    const ParsedURL url(row.url);
    EXPECT_EQ(
        std::tie(url.scheme, url.user, url.host, url.port, url.rest, url.slashCount, url.flags),
        std::tie(row.scheme, row.user, row.host, row.port, row.rest, row.slashes, row.flags))
        << row.url;
  }
  EXPECT_EQ(ParsedURL("s://u@h:1/x").authority, "u@h:1");
}

// The last part fills the bytes that remain: 1.16777215 is the largest two-part form (24 bits),
// 1.2.65535 the largest with three (16 bits).
TEST(ParsedURL, RecognisesNumericHosts) {
  for (const char* host : {"192.168.1.1", "255.255.255.255"}) {
    EXPECT_EQ(ParsedURL(host).flags, ParsedURL::kIpHost) << host;
  }
  for (const char* host : {"10.0.0.1", "0x7F.1", "0", "4294967295", "1.16777215", "1.2.65535",
                           "0377.1.1.0xff", "000000000000000000000000001"}) {
    EXPECT_EQ(ParsedURL(host).flags, ParsedURL::kIpHost | ParsedURL::kUnusualIpHost) << host;
  }
  // A leading 0 means octal, so 08 is no number and 0400 is 256, too big for one byte. The hex
  // prefix needs a small x and at least one digit.
  for (const char* host :
       {"256.1.1.1", "1.1.1.256", "1.2.3.4.5", "1.2.3.08", "4294967296", "1.16777216", "1.2.65536",
        "0400.1", "0X7f.1", "0x.1", "1.2.3.4.", "1..2", "99999999999999999999999", "1.2.3.a"}) {
    EXPECT_EQ(ParsedURL(host).flags, 0u) << host;
  }
}

}  // namespace
}  // namespace um
