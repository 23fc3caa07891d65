/*
 * Gives the transformer spans with new text and checks the stream it releases. Positions count
 * from the start of the text it holds, and the end is exclusive. Text stays held until a flush or
 * finish() lets it go.
 */
#include "pipeline/transformers/substitution_transformer.h"

#include <gtest/gtest.h>

#include "engine/stream_kind.h"

namespace qel {
namespace {

PropertyRecord replacement(int32_t begin, int32_t end, const char* text) {
  PropertyRecord record = makeSpanStringRecord(QEL_PT_RESERVED_1, 0, begin, end, "");
  // Set separately, because a record that is merely created with a text does not count as a
  // replacement, as the "unchanged" one below shows.
  record.setStringValue(text);
  return record;
}

TEST(SubstitutionTransformer, ReplacesSpansInOrder) {
  // Spans may come in any order. Where they overlap, the first text is used and the whole union is
  // removed: 1 to 2 and 1 to 5 leave "A", "first", "FGH". Negative, empty, reversed or overlong
  // spans are ignored.
  const std::pair<PropertyRecords, std::string_view> cases[] = {
      {{replacement(2, 4, "xyz")}, "ABxyzEFGH"},
      {{replacement(6, 8, ""), replacement(0, 2, "x"), replacement(2, 4, "y")}, "xyEF"},
      {{replacement(1, 2, "first"), replacement(1, 5, "second")}, "AfirstFGH"},
      {{replacement(0, 4, "x"), replacement(2, 6, "overlaps")}, "xGH"},
      {{replacement(-1, 2, "x"), replacement(3, 3, "x"), replacement(5, 4, "x"),
        replacement(7, 9, "x"), makeSpanStringRecord(QEL_PT_RESERVED_1, 0, 0, 1, "unchanged")},
       "ABCDEFGH"}};
  for (const auto& [records, expected] : cases) {
    SubstitutionTransformer transformer;
    transformer.setText(PARAM_STREAM_KIND, kStreamResponse11);
    transformer.setParam({.id = PARAM_SUBSTITUTIONS, .list = records});
    std::string_view out;
    EXPECT_EQ(transformer.finish("ABCDEFGH", out), QEL_OK);
    EXPECT_EQ(out, expected);
  }
}

TEST(SubstitutionTransformer, HoldsTextUntilItIsLetGo) {
  SubstitutionTransformer transformer;
  transformer.setText(PARAM_STREAM_KIND, kStreamResponse11);
  std::string_view out;
  EXPECT_EQ(transformer.transform("ABC", out), QEL_NOT_APPLICABLE);

  // Of the held "ABCDEF" four bytes are let go, with "CD" replaced. The span from 4 lies beyond
  // them and is dropped, so "EF" later comes out unchanged.
  transformer.setParam({.id = PARAM_FLUSH, .flag = true, .number = 4});
  transformer.setParam(
      {.id = PARAM_SUBSTITUTIONS, .list = {replacement(2, 4, "x"), replacement(4, 5, "too far")}});
  EXPECT_EQ(transformer.transform("DEF", out), QEL_OK);
  EXPECT_EQ(out, "ABx");

  EXPECT_EQ(transformer.finish({}, out), QEL_OK);
  EXPECT_EQ(out, "EF");
}

}  // namespace
}  // namespace qel
