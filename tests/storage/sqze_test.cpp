#include "storage/sqze.h"

#include <gtest/gtest.h>

#include <random>

#include "support/little_endian.h"
#include "support/sqze_writer.h"

namespace qel {
namespace {

using namespace std::string_literals;
using test::le32;
using test::squeeze;
using test::sqzeContainer;

// The streams here are written by hand, so that reader and writer cannot agree on a mistake.
// Control bits count from the low end.
const std::string kEnd = "\x00\x00\x00"s;

std::string scrambled(std::string text) {
  for (char& byte : text) byte ^= 0x5A;
  return text;
}

std::string control(uint16_t bits) { return le32(bits).substr(0, 2); }

std::optional<std::string> unpack(std::string_view container) {
  std::string out = "stale";
  const bool unpacked = unsqueeze(container, out);
  EXPECT_EQ(unpacked, !out.empty());
  return unpacked ? std::optional(out) : std::nullopt;
}

TEST(Sqze, DecodesEveryTokenAndEnforcesEveryBound) {
  const std::string a = scrambled("a");
  const std::string ab = scrambled("ab");
  const struct {
    const char* what;
    std::string packed;
    uint32_t size;
    std::optional<std::string> content;
  } cases[] = {
      {"short match of 5", control(0b10'1100'1) + a + "\xFF" + kEnd, 6, "aaaaaa"},
      {"short match of 3", control(0b10'1000'11) + ab + "\xFE" + kEnd, 5, "ababa"},
      {"long match", control(0b10'10'11) + ab + "\xFE\xFF" + kEnd, 11, "abababababa"},
      {"longest match", control(0b10'10'1) + a + "\xFF\xF8\xFF" + kEnd, 257, std::string(257, 'a')},
      {"empty token", control(0b10'1'10'1) + a + "\x00\x00\x01"s + a + kEnd, 2, "aa"},
      {"control word before the 16th literal",
       control(0xFFFF) + scrambled("0123456789abcde") + control(0b10'1) + scrambled("fg") + kEnd,
       17, "0123456789abcdefg"},
      {"shorter than claimed", control(0b10'1) + a + kEnd, 100, "a"},
      {"bytes after the end", control(0b10'1) + a + kEnd + "junk", 1, "a"},
      {"no control word", "", 1, {}},
      {"only the end", control(0b10) + kEnd, 1, {}},
      {"no end", control(0b11) + ab, 2, {}},
      {"half an end", control(0b10'1) + a + "\x00\x00"s, 1, {}},
      {"match before the start", control(0b10'0000'1) + a + "\xFE" + kEnd, 3, {}},
      {"literal past the size", control(0b10'11) + ab + kEnd, 1, {}},
      {"match past the size", control(0b10'1100'1) + a + "\xFF" + kEnd, 5, {}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(unpack(sqzeContainer(row.packed, row.size)), row.content) << row.what;
  }
}

TEST(Sqze, DropsTheInnerHeader) {
  const auto stored = [](const std::string& data) {
    const uint16_t allLiterals = (1 << data.size()) - 1;
    const std::string packed = control(allLiterals | 0b10 << data.size()) + scrambled(data);
    // Fourteen literals and the end use up the control word, so the next comes before the end.
    return sqzeContainer(packed + (data.size() == 14 ? control(0) : "") + kEnd, data.size());
  };
  EXPECT_EQ(unpack(stored("FILE1234567")), "FILE1234567");
  EXPECT_EQ(unpack(stored("FILE????" + le32(0) + "x")), "x");
  EXPECT_EQ(unpack(stored("FILE????" + le32(1) + "nx")), "x");
  for (const uint32_t nameLength : {2u, 3u, 0xFFFFFFF4u, 0xFFFFFFFFu}) {
    EXPECT_EQ(unpack(stored("FILE????" + le32(nameLength) + "nx")), std::nullopt) << nameLength;
  }
}

TEST(Sqze, RefusesEveryTruncationAndEveryChangedByteThatIsChecked) {
  const std::string content = "one two three, one two three, three two one";
  const std::string container = squeeze(content);
  for (size_t at = 0; at < container.size(); ++at) {
    EXPECT_EQ(unpack(container.substr(0, at)), std::nullopt) << at;
    std::string changed = container;
    changed[at] ^= 0x40;
    const bool isReservedOrLargerSize = at >= 8 && at < 16;
    EXPECT_EQ(unpack(changed), isReservedOrLargerSize ? std::optional(content) : std::nullopt)
        << at;
  }
}

TEST(Sqze, AllocatesByThePackedBytesAndNotByTheClaim) {
  std::string out;
  ASSERT_TRUE(unsqueeze(sqzeContainer(control(0b10'1) + "x" + kEnd, 0xFFFFFFFF), out));
  EXPECT_LT(out.capacity(), 1024u);

  const std::string densest(1 << 20, 'z');
  EXPECT_LT(squeeze(densest).size(), densest.size() / 78);
  EXPECT_EQ(unpack(squeeze(densest)), densest);
}

TEST(Sqze, ReadsBackWhatTheWriterPacks) {
  for (uint32_t seed = 0; seed < 40; ++seed) {
    std::mt19937 random(seed);
    std::string content = seed % 2 ? "FILE and then" : "x";
    while (content.size() < seed * 700) {
      const size_t distance = 1 + random() % std::min<size_t>(content.size(), 16 << random() % 11);
      const size_t repeated = random() % (2 << random() % 9);
      for (size_t i = 0; i < repeated; ++i) content += content[content.size() - distance];
      for (size_t i = random() % 20; i > 0; --i) content += static_cast<char>(random());
    }
    EXPECT_EQ(unpack(squeeze(content)), content) << "seed " << seed;
  }
}

}  // namespace
}  // namespace qel
