#include <gtest/gtest.h>
#include <qelengine/qelengine.h>

#include "support/host.h"
#include "support/script_base_writer.h"
#include "support/sqze_writer.h"
#include "support/temp_dir.h"
#include "support/ufdb_writer.h"

namespace qel::test {
namespace {

const std::string kUrlBase = UfdbWriter().blackUrl("casino.example", {{3, 100}}).bytes();

class DatabasesTest : public testing::Test {
 protected:
  qel_db* create(QEL_StorageType type, QEL_ERROR expected = QEL_OK) {
    qel_db* db = nullptr;
    EXPECT_EQ(QEL_InitStorage(engine_.get(), type, &db), expected);
    return engine_.databases().emplace_back(db);
  }

  LogRecorder log_;
  TempDir dir_;
  Engine engine_;
};

TEST_F(DatabasesTest, EachTypeLoadsItsOwnFiles) {
  const std::string scripts = scriptBase({registeredScript("id")});
  const struct {
    QEL_StorageType type;
    std::string file;
    const std::string& content;
    std::string announced;
  } cases[] = {
      {QEL_STORAGE_URLS, "wf0001.dat", kUrlBase, "legacy"},
      {QEL_STORAGE_SN_SCRIPTS, "sna0001.dat", scripts, "scripts sn"},
      {QEL_STORAGE_CAT_SCRIPTS, "cat0001.dat", scripts, "scripts cat"},
      {QEL_STORAGE_SEA_SCRIPTS, "sea0001.dat", scripts, "scripts sea"},
      {QEL_STORAGE_WM_SCRIPTS, "wm0001.dat", scripts, "scripts wm"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    qel_db* db = create(row.type);
    EXPECT_TRUE(log_.has(QEL_LOG_DEBUG, "Factory creates " + row.announced + " storage\n"));
    EXPECT_EQ(QEL_LoadBase(db, dir_.path().c_str()), QEL_LOAD_FAILED);
    dir_.write(row.file, squeeze(row.content));
    EXPECT_EQ(QEL_LoadBase(db, dir_.path().c_str()), QEL_OK);
  }
}

TEST_F(DatabasesTest, APartialLoadFromAWidePathSucceedsAndSeals) {
  dir_.write("базы/wf0001.dat", "damaged");
  dir_.write("базы/wf0002.dat", squeeze(kUrlBase));
  const std::wstring path = std::wstring(dir_.path().begin(), dir_.path().end()) + L"/базы";
  qel_db* db = create(QEL_STORAGE_URLS);
  EXPECT_EQ(QEL_LoadBaseW(db, path.c_str()), QEL_OK);
  EXPECT_EQ(log_.count("only 1 of 2 db files"), 1u);
  EXPECT_EQ(QEL_LoadUnpackedBufferBase(db, kUrlBase.data(), kUrlBase.size(), 1), QEL_LOAD_FAILED);
}

TEST_F(DatabasesTest, OnlyAPositiveFinishSeals) {
  qel_db* db = create(QEL_STORAGE_URLS);
  const std::string packed = squeeze(kUrlBase);
  EXPECT_EQ(QEL_LoadBufferBase(db, packed.data(), packed.size(), -1), QEL_OK);
  EXPECT_EQ(QEL_LoadUnpackedBufferBase(db, kUrlBase.data(), kUrlBase.size(), -1), QEL_OK);
  EXPECT_EQ(QEL_LoadBufferBase(db, packed.data(), packed.size(), 2), QEL_OK);
  EXPECT_EQ(QEL_LoadBufferBase(db, packed.data(), packed.size(), 0), QEL_LOAD_FAILED);
}

TEST_F(DatabasesTest, ATypeWithoutAStorageGivesAHandleThatLoadsNothing) {
  qel_db* db = create(2, QEL_UNSUPPORTED);
  EXPECT_EQ(QEL_LoadBase(db, "."), QEL_UNSUPPORTED);
  EXPECT_EQ(QEL_LoadBufferBase(db, "x", 1, 1), QEL_UNSUPPORTED);
  EXPECT_EQ(QEL_LoadUnpackedBufferBase(db, "x", 1, 1), QEL_UNSUPPORTED);
  EXPECT_EQ(QEL_LoadEntry(db, "x", 0, 0), QEL_UNSUPPORTED);
  EXPECT_EQ(log_.count("QEL_LoadBase: bad storage\n"), 3u);

  int version[2] = {-1, -1};
  EXPECT_EQ(QEL_GetDBVersion(db, version), QEL_OK);
  EXPECT_EQ(std::pair(version[0], version[1]), std::pair(0, 1));
}

TEST_F(DatabasesTest, ALoadThatAStorageDoesNotOfferSucceeds) {
  qel_db* db = create(QEL_STORAGE_STOP_WORDS);
  EXPECT_EQ(QEL_LoadBase(db, ""), QEL_OK);
  EXPECT_EQ(QEL_LoadBufferBase(db, "x", 1, 1), QEL_OK);
  EXPECT_EQ(QEL_LoadEntry(db, "x", 0, 0), QEL_OK);
}

TEST_F(DatabasesTest, ChecksItsArguments) {
  qel_db* db = create(QEL_STORAGE_URLS);
  int version[2];
  for (const QEL_ERROR result :
       {QEL_InitStorage(nullptr, 1, &db), QEL_InitStorage(engine_.get(), 1, nullptr),
        QEL_LeaveStorage(nullptr), QEL_LoadBase(nullptr, "."), QEL_LoadBase(db, nullptr),
        QEL_LoadBaseW(nullptr, L"."), QEL_LoadBaseW(db, nullptr),
        QEL_LoadBufferBase(nullptr, "x", 1, 1), QEL_LoadBufferBase(db, "x", 0, 1),
        QEL_LoadUnpackedBufferBase(nullptr, "x", 1, 1), QEL_LoadUnpackedBufferBase(db, "x", 0, 1),
        QEL_LoadEntry(nullptr, "x", 0, 0), QEL_LoadEntry(db, nullptr, 0, 0),
        QEL_GetDBVersion(nullptr, version), QEL_GetDBVersion(db, nullptr)}) {
    EXPECT_EQ(result, QEL_BAD_ARGUMENT);
  }
  EXPECT_EQ(log_.count("QEL_LoadBase: bad path\n"), 1u);
  EXPECT_EQ(QEL_LoadBaseW(db, L""), QEL_FAILED);
  EXPECT_EQ(QEL_LoadBase(db, ""), QEL_LOAD_FAILED);
  EXPECT_EQ(QEL_LoadBufferBase(db, nullptr, 100, 1), QEL_LOAD_FAILED);
  EXPECT_EQ(QEL_LoadUnpackedBufferBase(db, nullptr, 100, 1), QEL_LOAD_FAILED);
}

}  // namespace
}  // namespace qel::test
