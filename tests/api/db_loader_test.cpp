#include <gmock/gmock.h>
#include <qelengine/base_loader.h>

#include <filesystem>

#include "support/host.h"
#include "support/script_base_writer.h"
#include "support/sqze_writer.h"
#include "support/temp_dir.h"
#include "support/ufdb_writer.h"

namespace qel::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

class DbLoaderTest : public testing::Test {
 protected:
  DbLoaderTest() {
    const std::string urls = squeeze(UfdbWriter().blackUrl("casino.example", {{3, 100}}).bytes());
    for (const char* name : {"a.dat", "b.dat", "wf0001.dat", "my-1.bin"}) dir_.write(name, urls);
    const std::string scripts = squeeze(scriptBase({registeredScript("id")}));
    for (const char* name : {"s.dat", "sna0001.dat", "cat0001.dat", "sea0001.dat"}) {
      dir_.write(name, scripts);
    }
  }

  // The configuration sees its own directory as `here`.
  std::string config(const std::string& text) {
    return dir_.write("loader.cfg", "here = '" + dir_.path() + "'\n" + text);
  }

  // The base files that were opened, without their directory.
  std::vector<std::string> opened() const {
    const std::string start = "try to load [" + dir_.path() + "/";
    std::vector<std::string> names;
    for (const auto& [level, text] : log_.lines()) {
      if (!text.starts_with(start)) continue;
      names.push_back(text.substr(start.size(), text.rfind(']') - start.size()));
    }
    return names;
  }

  LogRecorder log_;
  TempDir dir_;
  Engine engine_;
  QEL_BaseLoader loader_{engine_.get()};
};

TEST_F(DbLoaderTest, LoadsEachTypeOnRequestAndKeepsEveryArrayValid) {
  const std::string path = config(R"(databases = {{type = 'wf', files = {'a.dat', 'b.dat'}}}
      for i, name in ipairs{'sn', 'cat', 'sea', 'wm'} do
        databases[i + 1] = {type = name, files = {'s.dat'}}
      end)");
  void* loader = nullptr;
  ASSERT_EQ(
      QEL_DbLoaderInitW(engine_.get(), std::wstring(path.begin(), path.end()).c_str(), &loader),
      QEL_OK);
  EXPECT_EQ(QEL_DbLoaderBases(loader), nullptr);
  EXPECT_EQ(QEL_DbLoaderLoad(loader, 2), QEL_LOAD_FAILED);
  EXPECT_EQ(QEL_DbLoaderLoad(loader, QEL_STORAGE_STOP_WORDS), QEL_LOAD_FAILED);

  std::vector<qel_db**> arrays;
  for (const QEL_StorageType type : {1, 3, 4, 5, 6}) {
    ASSERT_EQ(QEL_DbLoaderLoad(loader, type), QEL_OK) << type;
    arrays.push_back(QEL_DbLoaderBases(loader));
    EXPECT_EQ(QEL_DbLoaderBases(loader), arrays.back());
    EXPECT_EQ(QEL_DbLoaderCount(loader), arrays.size());
  }
  for (size_t last = 0; last < arrays.size(); ++last) {
    EXPECT_TRUE(std::equal(arrays[last], arrays[last] + last + 1, arrays.back()));
    int version[2];
    EXPECT_EQ(QEL_GetDBVersion(arrays[last][last], version), QEL_OK);
  }
  EXPECT_EQ(log_.count("Factory creates scripts wm storage"), 1u);

  EXPECT_EQ(QEL_DbLoaderRelease(loader), QEL_OK);
  EXPECT_EQ(log_.count("Leaving storage\n"), 5u);
}

TEST_F(DbLoaderTest, TakesFilesFromTheListOrElseFromTheSetFile) {
  dir_.write("unix.set", "\nb.dat\n\na.dat");
  dir_.write("dos.set", "b.dat\r\n\r\na.dat\0rest\r\n"s);
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"set_file = 'unix.set'", {"b.dat", "a.dat"}},
      {"set_file = 'dos.set', files = {}", {"b.dat", "a.dat"}},
      {"set_file = 'unix.set', files = {'a.dat'}", {"a.dat"}},
      {"files = {'b.dat', {}, 'a.dat'}", {"b.dat", "a.dat"}},
      {"files = {'a.dat'}}, {type = 'wf', files = {'b.dat'}", {"b.dat"}},
  };
  for (const auto& [fields, expected] : cases) {
    SCOPED_TRACE(fields);
    log_.clear();
    ASSERT_EQ(loader_.loadMore(config("databases = {{type = 'wf', " + fields + "}}")), QEL_OK);
    EXPECT_EQ(loader_.loadBaseFromConf(QEL_STORAGE_URLS), QEL_OK);
    EXPECT_EQ(opened(), expected);
  }
}

TEST_F(DbLoaderTest, LooksForFilesBesideAConfigurationWithoutADirectory) {
  config("databases = {{type = 'wf', files = {'a.dat'}}}");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  EXPECT_EQ(loader_.loadMore("loader.cfg"), QEL_OK);
  std::filesystem::current_path(before);
  EXPECT_TRUE(log_.has(QEL_LOG_DEBUG, "BaseLoader: found file entry to load: [./a.dat]\n"));
}

TEST_F(DbLoaderTest, KeepsNoDatabaseThatLoadedOnlyInPart) {
  dir_.write("broken.dat", squeeze(scriptBase({"no Lua"})));
  ASSERT_EQ(loader_.loadMore(config(R"(databases = {
      {type = 'wf', files = {'a.dat', 'absent.dat'}},
      {type = 'sn', files = {'s.dat', 'broken.dat'}},
      {type = 'cat', set_file = 'absent.set'}})")),
            QEL_OK);
  EXPECT_TRUE(log_.has(QEL_LOG_ERROR,
                       "BaseLoader: set file not found at [" + dir_.path() + "/absent.set]\n"));
  for (const QEL_StorageType type : {1, 3, 4, 5}) {
    EXPECT_EQ(loader_.loadBaseFromConf(type), QEL_LOAD_FAILED) << type;
  }
  EXPECT_EQ(log_.count("BaseLoader: failed to load base with type"), 3u);
  EXPECT_EQ(log_.count("Leaving storage\n"), 3u);
  EXPECT_EQ(loader_.getBaseCount(), 0u);
}

TEST_F(DbLoaderTest, LoadsDirectoriesAndPassesOverEntriesThatFail) {
  EXPECT_EQ(loader_.load(config(R"(databases = {
      {type = 'wf', path = here, format = '%s-%d%s', prefix = 'my', postfix = '.bin'},
      {type = 'sea', path = here},
      {type = 'wf', path = here, format = '%s%n%s'},
      {type = 'sn'},
      'no table',
      {type = 'cat', path = here},
      {type = 'sn', path = here},
      {type = 'wf', path = here}})")),
            QEL_OK);
  EXPECT_THAT(opened(), ElementsAre("my-1.bin", "cat0001.dat", "sna0001.dat", "wf0001.dat"));
  EXPECT_EQ(loader_.getBaseCount(), 4u);
  EXPECT_NE(loader_.getBasePointer(), nullptr);
  EXPECT_TRUE(log_.has(QEL_LOG_ERROR, "Bad db file name format [%s%n%s]\n"));
  EXPECT_TRUE(log_.has(QEL_LOG_DEBUG, "BaseLoader: failed to load base with type [sn]\n"));
}

TEST_F(DbLoaderTest, KeepsTheDatabasesLoadedBeforeAConfigurationFailsHalfWay) {
  EXPECT_EQ(loader_.load(config(R"(databases = {{type = 'wf', path = here},
      setmetatable({}, {__index = error}), {type = 'cat', path = here}})")),
            QEL_FAILED);
  EXPECT_THAT(opened(), ElementsAre("wf0001.dat"));
  ASSERT_EQ(loader_.getBaseCount(), 1u);
  int version[2];
  EXPECT_EQ(QEL_GetDBVersion(loader_.getBasePointer()[0], version), QEL_OK);
}

TEST_F(DbLoaderTest, AnswersForAConfigurationThatGivesNothing) {
  const struct {
    const char* text;
    QEL_ERROR result;
    const char* line;
  } cases[] = {
      {"", QEL_OK, "database entries not found"},
      {"databases = {}", QEL_OK, "database entries not found"},
      {"databases = {} for i = 1, 1025 do databases[i] = {} end", QEL_OK, "entries too much"},
      {"databases = {} for i = 1, 1024 do databases[i] = 7 end", QEL_OK, "process entry 1024\n"},
      {"databases = {", QEL_FAILED, "failed to understand config file at"},
      {"error({})", QEL_FAILED, "failed to interpret config file at"},
      {"databases = {setmetatable({}, {__index = function() error() end})}", QEL_FAILED,
       "failed to interpret config file at"},
      {"databases = {{}} setmetatable(_G, {__index = error})", QEL_FAILED,
       "failed to interpret config file at"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    log_.clear();
    EXPECT_EQ(loader_.load(config(row.text)), row.result);
    EXPECT_EQ(loader_.loadMore(config(row.text)), row.result);
    EXPECT_EQ(log_.count(row.line), 2u);
  }
  EXPECT_EQ(loader_.getBaseCount(), 0u);
}

TEST_F(DbLoaderTest, EntriesAddUpOverCallsThatSucceed) {
  ASSERT_EQ(loader_.loadMore(config("databases = {{type = 'wf', files = {'a.dat'}}}")), QEL_OK);
  ASSERT_EQ(loader_.loadMore(config("databases = {{type = 'sn', files = {'s.dat'}}}")), QEL_OK);
  ASSERT_EQ(loader_.loadMore(config("databases = {{type = 'wf', files = {'b.dat'}},\n"
                                    "             setmetatable({}, {__index = error})}")),
            QEL_FAILED);
  EXPECT_EQ(loader_.loadBaseFromConf(QEL_STORAGE_URLS), QEL_OK);
  EXPECT_EQ(loader_.loadBaseFromConf(QEL_STORAGE_SN_SCRIPTS), QEL_OK);
  EXPECT_THAT(opened(), ElementsAre("a.dat", "s.dat"));
}

TEST_F(DbLoaderTest, GivesNoLoaderWithoutAReadableConfiguration) {
  void* loader = this;
  EXPECT_EQ(QEL_DbLoaderInit(engine_.get(), nullptr, &loader), QEL_MISSING);
  EXPECT_TRUE(log_.has(QEL_LOG_ERROR, "BaseLoader: No DB config file found at []\n"));
  EXPECT_EQ(QEL_DbLoaderInit(engine_.get(), dir_.write("empty", "").c_str(), &loader), QEL_FAILED);
  EXPECT_EQ(log_.count("BaseLoader: failed to load config file content at"), 1u);
  EXPECT_EQ(log_.count("Failed to understand config file\n"), 2u);
  EXPECT_EQ(QEL_DbLoaderInitW(engine_.get(), L"", &loader), QEL_FAILED);
  EXPECT_EQ(QEL_DbLoaderInit(nullptr, "", &loader), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_DbLoaderInit(engine_.get(), "", nullptr), QEL_BAD_ARGUMENT);

  ASSERT_EQ(loader, nullptr);
  EXPECT_EQ(QEL_DbLoaderLoad(loader, QEL_STORAGE_URLS), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_DbLoaderCount(loader), 0u);
  EXPECT_EQ(QEL_DbLoaderBases(loader), nullptr);
  EXPECT_EQ(QEL_DbLoaderRelease(loader), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_BaseLoader(nullptr).load(config("")), QEL_LOAD_FAILED);
}

}  // namespace
}  // namespace qel::test
