/*
 * Queries loaded URL databases and checks the entries, the result codes and the calls of the
 * resolver hooks. `loaded` builds a small base with black, white, mask and keyword records, and
 * `Dns` plays the host that turns addresses into names. A database takes its hooks when it is
 * created but reads the active categories at each query, so a test must attach `Dns` before it
 * creates the database.
 */
#include <gmock/gmock.h>

#include <random>

#include "storage/rud_db.h"
#include "storage_fixture.h"
#include "support/ufdb_writer.h"

namespace qel {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The host's side of the resolver hooks.
struct Dns {
  std::string names;
  int error = 0;
  std::vector<std::string> asked = {};
  int released = 0;

  static int resolve(void* context, const char* ip, char** buffer, size_t* size) {
    Dns& dns = *static_cast<Dns*>(context);
    dns.asked.push_back(ip);
    *buffer = new char[dns.names.size()];
    *size = dns.names.copy(*buffer, dns.names.size());
    // The buffer is handed over even together with an error, so the caller has to release it in
    // that case too.
    return dns.error;
  }

  static void release(void* counter, char* buffer) {
    // The release hook gets its own context, the address of `released`, and not the Dns object.
    ++*static_cast<int*>(counter);
    delete[] buffer;
  }

  // The engine keeps plain pointers to this object, so it must neither move nor die while the
  // hooks are in use.
  void attachTo(qel_engine& engine) {
    engine.m_resolve = resolve;
    engine.m_release = release;
    engine.m_resolve_context = this;
    engine.m_release_context = &released;
  }
};

class RudDbQueryTest : public StorageTest {
 protected:
  std::unique_ptr<ZStorage> loaded() {
    auto db = create(QEL_STORAGE_URLS);
    const std::string base = test::UfdbWriter()
                                 .blackUrl("casino.example", {{3, 100}, {33, 50}})
                                 .blackUrl("quiet.example", {{0, 10}, {33, 20}})
                                 .whiteUrl("casino.example/help")
                                 .blackMask("*.bets.example", {{7, 80}})
                                 .keyword("jackpot*", {{3, 40}})
                                 .keyword("quiet", {{33, 5}})
                                 .bytes();
    EXPECT_EQ(db->loadUnpackedBufferBase(base, true), QEL_OK);
    return db;
  }

  std::unique_ptr<ZStorage> db_ = loaded();
};

TEST_F(RudDbQueryTest, ReplacesTheListByTheHitsInActiveCategories) {
  const QueryResultEntry stale = {9, "stale"};
  const QueryResultEntry casino = {3, "casino.example", 100};
  // The text after the zero byte is ignored, so this is looked up as casino.example.
  const std::string withNul = "casino.example\0/help"s;
  const struct {
    QueryKind kind;
    std::string_view data;
    QEL_ERROR result;
    // The hit on quiet.example has only categories 0 and 33, and neither is reported, so the
    // answer is QEL_OK with an empty list. A white hit does give an entry: category 0, the URL as
    // it was asked, and weight 100. An unsupported kind leaves the old list alone.
    QueryResults entries;
  } cases[] = {
      {QueryKind::kUrlLists, "http://www.Casino.example/a?b", QEL_OK, {casino}},
      {QueryKind::kUrlMasks, withNul, QEL_OK, {casino}},
      {QueryKind::kUrlLists, "casino.example/help/", QEL_OK, {{0, "casino.example/help/", 100}}},
      {QueryKind::kUrlLists, "http://x.bets.example", QEL_OK, {{7, "*.bets.example", 80}}},
      {QueryKind::kUrlLists, "quiet.example", QEL_OK, {}},
      {QueryKind::kUrlLists, "other.example", QEL_NOT_FOUND, {}},
      {QueryKind::kUrlLists, "", QEL_NOT_FOUND, {}},
      {QueryKind::kUrlMasks, {}, QEL_BAD_ARGUMENT, {}},
      {QueryKind::kKeywords, "two jackpots", QEL_OK, {{3, "jackpot*", 40, 4, 0}}},
      {QueryKind::kKeywords, "be quiet now", QEL_OK, {}},
      {QueryKind::kKeywords, "nothing here", QEL_NOT_FOUND, {}},
      {QueryKind::kKeywords, "", QEL_BAD_ARGUMENT, {}},
      {QueryKind::kScript, "casino.example", QEL_UNSUPPORTED, {stale}},
  };
  for (const auto& row : cases) {
    QueryResults found = {stale};
    EXPECT_EQ(db_->query(row.data, row.kind, found), row.result) << row.data;
    EXPECT_EQ(found, row.entries) << row.data;
  }
  EXPECT_TRUE(logged(6, "db url [casino.example] cat [33] weight [50], enabled=0\n"));
  EXPECT_TRUE(logged(7, "ActiveCats: [ff][ff][ff][ff][0][0][0][0]\n"));
  EXPECT_TRUE(logged(6, "RudDB::Url: not found url [other.example]\n"));
  EXPECT_TRUE(logged(6, "keyword [quiet] cat [33] weight [5] begin [3] end [0]\n"));
}

TEST_F(RudDbQueryTest, ReadsTheActiveCategoriesAtEveryQuery) {
  // Switches on category 33 alone: (33 - 1) / 8 = 4 picks the fifth byte, and the remainder 0 its
  // lowest bit. Category 3 of the same host now drops out.
  engine_.m_options.m_active_categories = {0, 0, 0, 0, 1};
  QueryResults found;
  db_->query("casino.example", QueryKind::kUrlLists, found);
  EXPECT_THAT(found, ElementsAre(QueryResultEntry{33, "casino.example", 50}));
}

TEST_F(RudDbQueryTest, TakesAnyTextAsAUrl) {
  const std::string_view pieces[] = {"http", ":", "/", "//", "@", "[", "]",  "%",    "%f",   ".",
                                     "?",    "#", " ", "0x", "7", "*", "\n", "\xFF", "www.", "a"};
  // The fixed seed makes the same texts in every run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 5000; ++round) {
    std::string url;
    for (size_t i = random() % 10; i > 0; --i) url += pieces[random() % std::size(pieces)];
    QueryResults found;
    ASSERT_EQ(db_->query(url, QueryKind::kUrlLists, found), QEL_NOT_FOUND) << url;
  }
}

TEST_F(RudDbQueryTest, ChecksAnAddressUnderItsNamesWithTheHooksItWasMadeWith) {
  Dns dns = {"casino.example\0"s};
  dns.attachTo(engine_);
  QueryResults found;
  // `db_` was made before the hooks were attached, so it asks nobody. The database that `loaded`
  // makes below has them.
  EXPECT_EQ(db_->query("http://192.0.2.1/", QueryKind::kUrlLists, found), QEL_NOT_FOUND);
  EXPECT_THAT(dns.asked, IsEmpty());

  EXPECT_EQ(loaded()->query("http://192.0.2.1/", QueryKind::kUrlLists, found), QEL_OK);
  EXPECT_THAT(found, ElementsAre(QueryResultEntry{3, "casino.example", 100}));
  EXPECT_THAT(dns.asked, ElementsAre("192.0.2.1"));
}

TEST_F(RudDbQueryTest, AsksOnceForTheNamesOfEveryAddressEvenWhenItIsWhite) {
  Dns dns = {"casino.example\0"s};
  dns.attachTo(engine_);
  const auto db = create(QEL_STORAGE_URLS);
  const std::string base = test::UfdbWriter()
                               .blackUrl("casino.example", {{3, 100}})
                               .blackUrl("203.0.113.1", {{5, 60}})
                               .whiteUrl("192.0.2.1")
                               .whiteMask("198.51.100.*")
                               .bytes();
  ASSERT_EQ(db->loadUnpackedBufferBase(base, true), QEL_OK);
  const QueryResultEntry casino = {3, "casino.example", 100};
  const struct {
    const char* url;
    QueryResults entries;
    // The addresses that the resolver must be asked for. White addresses are looked up too, though
    // the names do not change their answer; a black address keeps its own entry in front of those
    // of its names; a host name asks nothing.
    std::vector<std::string> asked;
  } cases[] = {
      {"http://192.0.2.1/a", {{0, "http://192.0.2.1/a", 100}}, {"192.0.2.1"}},
      {"http://198.51.100.7/", {{0, "http://198.51.100.7/", 100}}, {"198.51.100.7"}},
      {"http://203.0.113.1/", {{5, "203.0.113.1", 60}, casino}, {"203.0.113.1"}},
      {"http://192.0.2.9/", {casino}, {"192.0.2.9"}},
      {"http://casino.example/", {casino}, {}},
  };
  for (const auto& row : cases) {
    dns.asked.clear();
    dns.released = 0;
    QueryResults found;
    EXPECT_EQ(db->query(row.url, QueryKind::kUrlLists, found), QEL_OK) << row.url;
    EXPECT_EQ(found, row.entries) << row.url;
    EXPECT_EQ(dns.asked, row.asked) << row.url;
    EXPECT_EQ(dns.released, int(row.asked.size())) << row.url;
  }
}

TEST_F(RudDbQueryTest, SplitsTheResolversAnswerAndAlwaysReleasesIt) {
  // A zero byte ends a name, and an empty name ends the list, so "two" is lost in the second case.
  // A tail without its zero byte is dropped, and error 7 discards even a well-formed answer. The
  // buffer is released once in all of these cases.
  std::pair<Dns, std::vector<std::string>> cases[] = {
      {{"one\0two\0"s}, {"one", "two"}},
      {{"one\0\0two\0"s}, {"one"}},
      {{"one\0unfinished"s}, {"one"}},
      {{""}, {}},
      {{"one\0"s, 7}, {}},
  };
  for (auto& [dns, expected] : cases) {
    dns.attachTo(engine_);
    EXPECT_EQ(RudDB::QelResolver(engine_).Resolve("192.0.2.1"), expected) << dns.names;
    EXPECT_EQ(dns.released, 1);
  }
  EXPECT_TRUE(logged(7, "Ip [192.0.2.1] was not resolved, error=7\n"));
}

}  // namespace
}  // namespace qel
