/*
 * Checks what loading does to a database shared by several files: with damaged bytes, with failing
 * reads, with equal category sets and around sealing. Bad loads are put between two good ones,
 * since each file's references must be tied to its own categories whatever an earlier load left
 * behind. Damage is done by editing the header and sections of a sample file in place, at offsets
 * that match what UfdbWriter writes.
 */
#include <gmock/gmock.h>

#include <functional>

#include "sample_file.h"
#include "support/little_endian.h"
#include "urldb/errors.h"
#include "urldb/factories.h"

namespace qel::test {
namespace {

using um::easy::LoadResult;

// Offsets of the header's fields. A section's size and count follow its offset.
enum Field : size_t {
  // A section with a count takes 12 bytes here and one without takes 8, so words at 20 are
  // followed by word hashes at 32, and those by black masks at 40.
  kMagic = 0,
  kVersion = 4,
  kCategories = 8,
  kWords = 20,
  kWordHashes = 32,
  kBlackMasks = 40,
  kBlackKeys = 52,
  kWhiteMasks = 60,
  kReferences = 80,
};
constexpr size_t sizeOf(Field section) { return section + 4; }
// Only for sections that have a count. For kWordHashes this would give 40, the offset field of the
// black masks.
constexpr size_t countOf(Field section) { return section + 8; }

struct File {
  std::string bytes;

  uint32_t get(size_t at) const {
    return boost::endian::load_little_u32(reinterpret_cast<const uint8_t*>(&bytes[at]));
  }
  void set(size_t at, size_t value) { bytes.replace(at, 4, le32(value)); }
  // The sum is cut to the field's four bytes, so adding 1u << 31 can wrap and a negative amount
  // subtracts.
  void add(size_t at, int64_t amount) { set(at, get(at) + amount); }
  // Moves a section to the end of the file, with new contents.
  void replace(Field section, const std::string& contents) {
    set(section, bytes.size());
    set(sizeOf(section), contents.size());
    // Appended last, because the new offset is the size before it. The old bytes stay where they
    // were, and a count is left as it is.
    bytes += contents;
  }
  std::string contents(Field section) const {
    return bytes.substr(get(section), get(sizeOf(section)));
  }
};

// Runs `load` between the loads of two good files, whose entries must come out whole.
TestDatabase loadBetweenGoodFiles(const std::function<void(TestDatabase&)>& load) {
  // The samples are numbered 1 and 3 because the callers put sample 2 between them.
  const SampleFile before(1), after(3);
  TestDatabase database;
  EXPECT_EQ(database.load(before.bytes()), LoadResult::kLoaded);
  load(database);
  // The same database must go on loading after whatever came before, and only then is it sealed.
  EXPECT_EQ(database.load(after.bytes()), LoadResult::kLoaded);
  database.seal();
  EXPECT_EQ(before.foundIn(database), before.entries());
  EXPECT_EQ(after.foundIn(database), after.entries());
  // Comes back sealed, so the caller can look up what the load in the middle left.
  return database;
}

TEST(Loading, AnOddFileAnswersItsCodeAndSparesItsNeighbours) {
  using enum LoadResult;
  // The last field is how many of the sample's five entries are still found. It need not be 0 for
  // a refused file: with an unterminated mask two remain. In the rows that wrap, two counts each
  // grown by 2^31 add 2^32 to their sum, and one such count doubled also gains 2^32. Both vanish
  // in 32-bit arithmetic, so the checks must be made in wider numbers.
  const struct {
    const char* name;
    void (*change)(File&);
    LoadResult result;
    size_t entriesKept;
  } cases[] = {
      {"any minor version", [](File& f) { f.set(kVersion, 0x0001FFFF); }, kLoaded, 5},
      {"major version", [](File& f) { f.set(kVersion, 0x00020000); }, kNotUfdb, 0},
      {"magic", [](File& f) { f.add(kMagic, 1); }, kNotUfdb, 0},
      {"truncated", [](File& f) { f.bytes.pop_back(); }, kBadFormat, 0},
      {"empty section at the end", [](File& f) { f.replace(kWordHashes, ""); }, kLoaded, 5},
      {"section past the end", [](File& f) { f.set(kWhiteMasks, 0xFFFFFFFF); }, kBadFormat, 0},
      {"sizes beyond the file's", [](File& f) { f.add(sizeOf(kCategories), 1); }, kBadFormat, 0},
      {"odd references", [](File& f) { f.add(sizeOf(kReferences), -1); }, kBadFormat, 0},
      {"too few references", [](File& f) { f.add(countOf(kWords), 1); }, kBadFormat, 0},
      {"counts whose sum wraps",
       [](File& f) { f.add(countOf(kWords), 1u << 31), f.add(countOf(kBlackMasks), 1u << 31); },
       kBadFormat, 0},
      {"count whose double wraps",
       [](File& f) { f.add(countOf(kWords), 1u << 31), f.add(countOf(kReferences), 1u << 31); },
       kBadFormat, 0},
      {"empty set", [](File& f) { f.bytes[f.get(kCategories)] = 0; }, kBadFormat, 0},
      {"cut record", [](File& f) { f.add(sizeOf(kCategories), -1); }, kBadFormat, 0},
      {"missing record", [](File& f) { f.add(countOf(kCategories), 1); }, kBadFormat, 0},
      {"no records, where the last file had some", [](File& f) { f.set(countOf(kCategories), 0); },
       kBadFormat, 0},
      {"reference into a record", [](File& f) { f.add(f.get(kReferences), 1); }, kBadFormat, 0},
      {"reference past the records", [](File& f) { f.add(f.get(kReferences), 3); }, kBadFormat, 0},
      {"spare bytes",
       [](File& f) {
         // The counts stay as they were, so the extra bytes must be ignored. Black keys have no
         // count, but four bytes are only half a key.
         for (Field section : {kCategories, kWords, kBlackMasks, kBlackKeys}) {
           f.replace(section, f.contents(section) + "more");
         }
       },
       kLoaded, 5},
      {"word hashes",
       [](File& f) {
         f.replace(kWordHashes, "8 bytes.");
         // A second reference of two zero bytes goes in after the first, to stand for the one hash
         // between those of the words and the masks. The count has to grow with it, or size and
         // count would disagree.
         f.replace(kReferences, f.contents(kReferences).insert(2, 2, '\0'));
         f.add(countOf(kReferences), 1);
       },
       kLoaded, 5},
      {"masks counted, without bytes", [](File& f) { f.set(sizeOf(kBlackMasks), 0); }, kLoaded, 4},
      {"unterminated mask", [](File& f) { f.add(sizeOf(kBlackMasks), -1); }, kBadFormat, 2},
      {"odd keyword block", [](File& f) { f.add(sizeOf(kWords), -1); }, kBadFormat, 4},
      {"unterminated keyword", [](File& f) { f.add(sizeOf(kWords), -2); }, kBadFormat, 4},
  };
  const SampleFile sample(2);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row starts from a fresh copy, so changes do not add up.
    File file{sample.bytes()};
    row.change(file);
    const Lines kept = sample.foundIn(loadBetweenGoodFiles(
        [&](TestDatabase& database) { EXPECT_EQ(database.load(file.bytes), row.result); }));
    EXPECT_EQ(kept.size(), row.entriesKept);
    // The number alone would also accept entries that came out with another file's categories;
    // being a subset rules that out.
    EXPECT_THAT(kept, testing::IsSubsetOf(sample.entries()));
  }
}

// One of its reads copies nothing and gives the chosen answer.
class FailingFile : public um::ReadableFileI {
 public:
  FailingFile(std::string_view bytes, int goodReads, int64_t answer)
      : file_(bytes), goodReads_(goodReads), answer_(answer) {}

  int64_t Seek(uint64_t position) override { return file_.Seek(position); }
  uint64_t Size() override { return file_.Size(); }
  int64_t Read(void* buffer, uint64_t count) override {
    // The counter runs on below zero, so exactly one read fails and later ones work again. With
    // goodReads 0 it is the first. The failed read leaves the position of the inner file
    // unchanged.
    return goodReads_-- == 0 ? answer_ : file_.Read(buffer, count);
  }

 private:
  PseudoFile file_;
  int goodReads_;
  int64_t answer_;
};

TEST(Loading, AFailedReadAnswersItsCodeAndSparesOtherFiles) {
  // Must equal the number of reads in a load. If it were larger, the last round would have no
  // failing read and the file would load.
  constexpr int kReads = 8;  // the header, and every section but the word hashes
  const std::string bytes = SampleFile(2).bytes();
  for (int goodReads = 0; goodReads < kReads; ++goodReads) {
    SCOPED_TRACE(goodReads);
    loadBetweenGoodFiles([&](TestDatabase& database) {
      // An answer of -1 is an error, while 0 means that the file ended early, which counts as a
      // bad format. Both files go into one database, so its neighbours must survive two failures
      // in a row.
      FailingFile broken(bytes, goodReads, -1), cutShort(bytes, goodReads, 0);
      EXPECT_EQ(database.factory().LoadFile(broken), LoadResult::kReadFailed);
      EXPECT_EQ(database.factory().LoadFile(cutShort), LoadResult::kBadFormat);
    });
  }
}

TEST(Loading, EqualSetsOfAllFilesShareOneIndex) {
  um::db::Database database;
  um::db::LoadContext context(database.sets);
  // The first and third sets differ only in order and must share an index, which the library has
  // to see to, as the writer keeps the order given. A pair given twice is not the same as the pair
  // once, so three sets remain.
  for (const Categories& set : {Categories{{3, 50}, {1, 20}}, Categories{{1, 20}},
                                Categories{{1, 20}, {3, 50}}, Categories{{1, 20}, {1, 20}}}) {
    const std::string bytes = UfdbWriter().blackUrl("a.b", set).bytes();
    PseudoFile file(bytes);
    LoadUfdbFile(file, database, context);
  }
  EXPECT_EQ(database.sets.size(), 3u);
  // The repeated pair is kept twice. The index after the last set answers an empty one.
  EXPECT_EQ(database.sets[2].size(), 2u);
  EXPECT_TRUE(database.sets[3].empty());
}

TEST(Loading, FindsNothingBeforeSealingAndTakesNothingAfter) {
  const SampleFile early(1), late(2);
  TestDatabase database;
  database.load(early.bytes());
  EXPECT_EQ(early.foundIn(database), Lines{});

  database.seal();
  // Both refusals must leave the sealed database as it was, which the two lookups after them
  // check.
  EXPECT_THROW(database.load(late.bytes()), um::Error);
  EXPECT_THROW(database.seal(), um::Error);
  EXPECT_EQ(early.foundIn(database), early.entries());
  EXPECT_EQ(late.foundIn(database), Lines{});

  // A database without entries can be sealed and searched, whereas asking a factory that was never
  // sealed for a matcher throws.
  EXPECT_EQ(early.foundIn(TestDatabase(UfdbWriter())), Lines{});
  EXPECT_THROW(anon::easy::CheckFactory().CreateKeywordMatcher(), um::Error);
}

TEST(Loading, PatternsMayBeDeeperThanTheCallStack) {
  // One nested call per byte, at 64 bytes a frame, would need 12.8 million bytes, more than the 8
  // MB that a stack commonly has on Linux. Building, searching and destroying these patterns must
  // therefore not recurse by depth.
  constexpr size_t kDepth = 200000;
  const std::string text(kDepth, 'a');
  const TestDatabase database(
      UfdbWriter().whiteMask(std::string(kDepth, '?')).keyword(text, {{1, 1}}));
  // Each '?' takes one byte, so the mask fits a text of exactly this length. The keyword is the
  // whole text and can be found only once.
  EXPECT_EQ(database.check(text), Lines{"white"});
  EXPECT_EQ(database.match(text).size(), 1u);
}

}  // namespace
}  // namespace qel::test
