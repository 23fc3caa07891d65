/*
 * Loads URL databases from directories, file lists and memory buffers, and checks the result code,
 * the log and which bases answer afterwards. The bases are numbered, so `loadedBases` can tell
 * from queries alone which inputs got in. A database collects input until a load seals it; after
 * that it answers queries and refuses further loads, which is why some tests create a second one.
 */
#include <gmock/gmock.h>

#include "storage/pseudo_file.h"
#include "storage_fixture.h"
#include "support/sqze_writer.h"
#include "support/ufdb_writer.h"

namespace qel {
namespace {

using test::squeeze;
using test::UfdbWriter;
using testing::ElementsAre;
using testing::IsEmpty;

// Base `n` lists host `n` in category `n`.
std::string host(int n) { return "host" + std::to_string(n) + ".example"; }
std::string base(uint8_t n) { return UfdbWriter().blackUrl(host(n), {{n, 100}}).bytes(); }

class RudDbLoadTest : public StorageTest {
 protected:
  std::string write(const std::string& name, uint8_t n) {
    return dir_.write(name, squeeze(base(n)));
  }

  // The numbers of the bases that answer.
  std::vector<int> loadedBases() {
    std::vector<int> numbers;
    for (int n = 1; n <= 9; ++n) {
      QueryResults found;
      // Only QEL_NOT_FOUND counts as not loaded. Any other result must come with the exact entry
      // of base n, so a wrong answer fails the test here.
      if (db_->query(host(n), QueryKind::kUrlLists, found) == QEL_NOT_FOUND) continue;
      EXPECT_THAT(found, ElementsAre(QueryResultEntry{static_cast<uint8_t>(n), host(n), 100}));
      numbers.push_back(n);
    }
    return numbers;
  }

  std::unique_ptr<ZStorage> db_ = create(QEL_STORAGE_URLS);
  const std::string path_ = dir_.path();
};

TEST_F(RudDbLoadTest, ScansFromOneToTheFirstGapUnderOnePrefix) {
  // Contents are numbered by place in the list, not by file name. In the first case the missing
  // wf0003 ends the scan before wf0004, which holds base 3. In the second there is no wf0001, so
  // the zdc files are taken and the wf files, bases 3 and 4, stay out.
  const std::pair<std::vector<std::string>, std::vector<int>> cases[] = {
      {{"wf0001.dat", "wf0002.dat", "wf0004.dat"}, {1, 2}},
      {{"zdc0001.dat", "zdc0002.dat", "wf0002.dat", "wf0003.dat"}, {1, 2}},
      {{"wf0001.dat", "zdc0002.dat", "zdc0001.dat"}, {1}},
  };
  for (const auto& [names, expected] : cases) {
    const test::TempDir dir;
    for (size_t i = 0; i < names.size(); ++i) dir.write(names[i], squeeze(base(i + 1)));
    db_ = create(QEL_STORAGE_URLS);
    EXPECT_EQ(db_->loadBase(dir.path()), QEL_OK);
    EXPECT_EQ(loadedBases(), expected) << names[1];
  }
}

TEST_F(RudDbLoadTest, LogsEachStepOfAScan) {
  write("zdc0001.dat", 1);
  log_.clear();
  ASSERT_EQ(db_->loadBase(path_), QEL_OK);
  std::string text = log_.text();
  for (size_t at; (at = text.find(path_)) != text.npos;) text.replace(at, path_.size(), "D");
  EXPECT_EQ(text,
            "RudDB::loadCommonBase() : db dir [D]\n"
            "RudDB::loadCommonBase : checking filename [D/wf0001.dat]\n"
            "try to load [D/zdc0001.dat]\n"
            "[D/zdc0001.dat] loaded db file\n"
            "RudDB::loadCommonBase : checking filename [D/zdc0002.dat]\n"
            "RudDB::loadCommonBase : file [D/zdc0002.dat] not found\n"
            "all 1 db files was successfully loaded from [D]\n");
}

TEST_F(RudDbLoadTest, PassesOverDamagedFiles) {
  write("wf0001.dat", 1);
  const std::string empty = dir_.write("wf0002.dat", "");
  const std::string cutContainer = dir_.write("wf0003.dat", squeeze(base(3)).substr(0, 40));
  // Here the container is whole and its content is cut, while the file before has a cut container.
  // The two fail at different stages and so log different lines, but neither ends the scan.
  const std::string cutContent = dir_.write("wf0004.dat", squeeze(base(4).substr(0, 95)));
  write("wf0005.dat", 5);

  EXPECT_EQ(db_->loadBase(path_), QEL_PARTLY_LOADED);
  EXPECT_THAT(loadedBases(), ElementsAre(1, 5));
  EXPECT_TRUE(logged(3, "[" + empty + "] cannot read db file\n"));
  EXPECT_TRUE(logged(6, "RudDB::loadCommonBase : failed unsqueezing [" + cutContainer + "]\n"));
  EXPECT_TRUE(logged(3, "[" + cutContent + "] loading of db file failed\n"));
  EXPECT_TRUE(logged(3, "only 2 of 5 db files was successfully loaded from [" + path_ + "]\n"));
}

TEST_F(RudDbLoadTest, StaysOpenAfterLoadsThatLoadNothing) {
  EXPECT_EQ(db_->loadBase(""), QEL_BAD_ARGUMENT);
  EXPECT_EQ(db_->loadBase(path_ + "/absent"), QEL_MISSING);
  EXPECT_TRUE(logged(2, "No DB found at [" + path_ + "/absent]\n"));
  EXPECT_EQ(db_->loadBase(path_), QEL_MISSING);
  EXPECT_TRUE(logged(2, "no db files in [" + path_ + "]\n"));
  const std::string junk = dir_.write("wf0001.dat", squeeze("no database"));
  EXPECT_EQ(db_->loadBase(path_), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(2, "none of 1 db files was loaded from [" + path_ + "]\n"));
  EXPECT_EQ(db_->loadFromFiles({}), QEL_MISSING);
  EXPECT_EQ(db_->loadFromFiles({junk, ""}), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(2, "none of 2 db files was loaded\n"));
  // The base is not squeezed, so unpacking fails. Although `true` marks the last buffer, the
  // failed load does not seal the database, as the successful load below shows.
  EXPECT_EQ(db_->loadBufferBase(base(1), true), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(6, "RudDB::loadCommonBase : failed unsqueezing buffer\n"));
  EXPECT_EQ(db_->loadUnpackedBufferBase("no database", true), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(3, "failed to load db buffer\n"));

  EXPECT_EQ(db_->loadFromFiles({write("any name", 2)}), QEL_OK);
  EXPECT_THAT(loadedBases(), ElementsAre(2));
}

TEST_F(RudDbLoadTest, AnExceptionEndsAScanButNotAList) {
  const std::vector<std::string> files = {
      write("wf0001.dat", 1),
      dir_.write("wf0002.dat", squeeze(UfdbWriter().keyword("", {{1, 1}}).bytes())),
      write("wf0003.dat", 3), path_ + "/absent"};

  // Scans with a database of its own, so that `db_` is still open for the list. The scan fails as
  // a whole although its first file was sound.
  EXPECT_EQ(create(QEL_STORAGE_URLS)->loadBase(path_), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(2, "Error while loading common base: [empty mask]\n"));

  EXPECT_EQ(db_->loadFromFiles(files), QEL_PARTLY_LOADED);
  EXPECT_TRUE(logged(2, "Error while loading db file: [empty mask]\n"));
  EXPECT_TRUE(logged(3, "only 2 of 4 db files was successfully loaded\n"));
  EXPECT_THAT(loadedBases(), ElementsAre(1, 3));
}

TEST_F(RudDbLoadTest, AListThatCannotBeSealedFails) {
  // One text can be a keyword of at most four kinds.
  UfdbWriter file;
  // The fifth copy is one too many, but this shows only when the whole list is sealed, after the
  // file itself was read.
  for (int i = 0; i < 5; ++i) file.keyword("jackpot", {{1, 1}});
  EXPECT_EQ(db_->loadFromFiles({dir_.write("keywords", squeeze(file.bytes()))}), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(
      2, "Error while loading db from files: [Invalid impossible repeated keyword pattertn]\n"));
  EXPECT_EQ(log_.count("successfully"), 0u);
}

TEST_F(RudDbLoadTest, AMaskOfAnyLengthLoadsWithTheRest) {
  const std::string mask = "tracker.example/" + std::string(1000, 'x') + "*";
  dir_.write("wf0001.dat", squeeze(UfdbWriter()
                                       .blackUrl(host(1), {{1, 100}})
                                       .blackMask(mask, {{4, 60}})
                                       .keyword("jackpot", {{5, 40}})
                                       .bytes()));
  write("wf0002.dat", 2);
  ASSERT_EQ(db_->loadBase(path_), QEL_OK);

  EXPECT_THAT(loadedBases(), ElementsAre(1, 2));
  const auto query = [&](QueryKind kind, std::string_view data) {
    QueryResults found;
    const QEL_ERROR answer = db_->query(data, kind, found);
    return std::pair(answer, found);
  };
  // The mask without its star. The star matches "/y" as well as nothing at all, but with one x
  // fewer the fixed part no longer fits, so all thousand of them are compared.
  const std::string url = mask.substr(0, mask.size() - 1);
  const std::pair listed(QEL_OK, QueryResults{{4, mask, 60}});
  EXPECT_EQ(query(QueryKind::kUrlLists, url + "/y"), listed);
  EXPECT_EQ(query(QueryKind::kUrlMasks, url), listed);
  EXPECT_EQ(query(QueryKind::kUrlLists, url.substr(0, url.size() - 1)).first, QEL_NOT_FOUND);
  EXPECT_EQ(query(QueryKind::kKeywords, "a jackpot"),
            std::pair(QEL_OK, QueryResults{{5, "jackpot", 40, 2}}));
}

TEST_F(RudDbLoadTest, BuffersAddUpUntilTheLastSealsTheDatabase) {
  ASSERT_EQ(db_->loadBufferBase(squeeze(base(1)), false), QEL_OK);
  // The first buffer was accepted but is not marked as the last, so nothing answers yet. The next
  // one seals both together.
  EXPECT_THAT(loadedBases(), IsEmpty());
  ASSERT_EQ(db_->loadUnpackedBufferBase(base(2), true), QEL_OK);

  const std::string file = write("wf0001.dat", 3);
  EXPECT_EQ(db_->loadBase(path_), QEL_LOAD_FAILED);
  EXPECT_EQ(db_->loadFromFiles({file}), QEL_LOAD_FAILED);
  EXPECT_EQ(db_->loadBufferBase(squeeze(base(4)), false), QEL_LOAD_FAILED);
  EXPECT_EQ(db_->loadUnpackedBufferBase(base(5), true), QEL_LOAD_FAILED);
  EXPECT_THAT(loadedBases(), ElementsAre(1, 2));
}

TEST_F(RudDbLoadTest, TakesItsNamingFromTheFactory) {
  write("abc0001.dat", 1);
  write("wf-1.bin", 2);
  db_ = Factory::createStorage(QEL_STORAGE_URLS, {"", "abc", ""}, engine_);
  EXPECT_EQ(db_->loadBase(path_), QEL_OK);
  EXPECT_THAT(loadedBases(), ElementsAre(1));
  // For number 1 this format and postfix give wf-1.bin, which holds base 2.
  db_ = Factory::createStorage(QEL_STORAGE_URLS, {"%s-%d%s", "", ".bin"}, engine_);
  EXPECT_EQ(db_->loadBase(path_), QEL_OK);
  EXPECT_THAT(loadedBases(), ElementsAre(2));

  EXPECT_FALSE(Factory::createStorage(QEL_STORAGE_WM_SCRIPTS, {}, engine_));
  EXPECT_FALSE(Factory::createStorage(QEL_STORAGE_STOP_WORDS, {}, engine_));
}

TEST_F(RudDbLoadTest, RefusesAFormatThatWouldNameTheSameFileForEver) {
  // The file has to exist: a scan that accepted the format would find it again for every number
  // and never reach a gap.
  write("wf.dat", 1);
  db_ = Factory::createStorage(QEL_STORAGE_URLS, {"%s.dat", "", ""}, engine_);
  EXPECT_EQ(db_->loadBase(path_), QEL_LOAD_FAILED);
  EXPECT_TRUE(logged(2, "Bad db file name format [%s.dat]\n"));
}

TEST(PseudoFile, ReadsInsideTheDataWithoutMoving) {
  // Four bytes, so 4 is a valid position and 5 is not; the refused seek leaves the position at 2.
  // From there a read of 3 would pass the end and fails whole, and UINT64_MAX must fail although 2
  // plus it wraps round to 1. The last read still starts at "c", since reading does not advance.
  PseudoFile file("abcd");
  char bytes[3] = {};
  EXPECT_EQ(file.Seek(4), 4);
  EXPECT_EQ(file.Read(bytes, 0), 0);
  EXPECT_EQ(file.Seek(2), 2);
  EXPECT_EQ(file.Seek(5), -1);
  EXPECT_EQ(file.Read(bytes, 3), -1);
  EXPECT_EQ(file.Read(bytes, UINT64_MAX), -1);
  EXPECT_EQ(file.Read(bytes, 1), 1);
  EXPECT_EQ(file.Read(bytes, 2), 2);
  EXPECT_STREQ(bytes, "cd");
}

}  // namespace
}  // namespace qel
