#include <sstream>
#include <string>
#include <vector>

#include "engine/category_score.h"
#include "engine/engine.h"
#include "engine/storage.h"
#include "script/item_map.h"
#include "script/script_fixture.h"

namespace qel::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Gives one fixed answer, and notes what it is asked.
class FixedStorage final : public ZStorage {
 public:
  FixedStorage(const qel_engine& engine, QEL_StorageType type, QueryResults hits)
      : ZStorage(engine), type_(type), hits_(std::move(hits)) {}

  QEL_ERROR loadBase(std::string_view) override { return QEL_UNSUPPORTED; }
  QEL_ERROR loadBufferBase(std::string_view, bool) override { return QEL_UNSUPPORTED; }
  QEL_ERROR loadUnpackedBufferBase(std::string_view, bool) override { return QEL_UNSUPPORTED; }
  QEL_ERROR loadFromFiles(const std::vector<std::string>&) override { return QEL_UNSUPPORTED; }
  QEL_StorageType getType() const override { return type_; }

  QEL_ERROR query(std::string_view data, QueryKind kind, QueryResults& out) override {
    questions.push_back(std::to_string(static_cast<int>(kind)) + ":" + std::string(data));
    out.insert(out.end(), hits_.begin(), hits_.end());
    return hits_.empty() ? QEL_NOT_FOUND : QEL_OK;
  }

  std::vector<std::string> questions;

 private:
  QEL_StorageType type_;
  QueryResults hits_;
};

std::string describe(const PropertyRecords& records) {
  std::ostringstream text;
  for (const PropertyRecord& record : records) {
    text << "(" << record.type << "." << record.index << " ";
    if (const auto* number = record.value.get<unsigned int>()) text << *number;
    if (const auto* bytes = record.value.get<std::string>()) text << "'" << *bytes << "'";
    text << " " << record.begin << ".." << record.end << (record.changed ? " changed)" : ")");
  }
  return text.str();
}

std::string describe(const ItemMap& items) {
  std::ostringstream text;
  for (const auto& [key, list] : items) {
    text << "item " << key << " mode " << static_cast<int>(list.escapeMode) << " "
         << describe(list.records);
  }
  return text.str();
}

class EngineModule : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    setHandle("items", &items_);
    setHandle("list", &substitutions_);
    setHandle("cats", &cats_);
    setHandle("storages", &storages_);
    setHandle("null", nullptr);
    run(L, "q, db = qel_engine, _G['qel_engine::SCRIPT_DB']");
  }

  const qel_engine engine_{};
  ItemMap items_;
  PropertyRecords substitutions_;
  CategoryScores cats_;
  StorageList storages_;
};

TEST_F(EngineModule, DefinesItsConstants) {
  EXPECT_EQ(run(L, R"(
    local values = {}
    for name, value in pairs(_G) do
      if name:find('^qel_engine::') and type(value) == 'number' then values[#values + 1] = value end
    end
    local function get(name) return _G['qel_engine::' .. name] end
    return #values, get'VERSION_MINOR', get'PT_TO_ID', get'QEL_RESEARCH_CONTENT_1', get'CHUNK_LAST')"),
            "39 5 20 2 4");
}

TEST_F(EngineModule, SetDataRecordsByPropertyType) {
  const Row rows[] = {
      {"q.set_url_data(items, 2, 4, 3, 'x\\0y', 5, 6)", "item 1 mode 0 (4.2 'x' 0..0)"},
      {"q.set_data(items, '1', '24', '1', 17)", "item 0 mode 0 (24.0 '17' 0..0)"},
      {"q.set_url_data(items, 1, 8, 1, '7')", "item 0 mode 1 (8.0 7 0..0)"},
      {"q.set_json_data(items, 1, 13, 1, 'abc')", "item 0 mode 2 (13.0 'abc' 0..0)"},
      {"q.set_djson_data(items, 1, 29, 1, 'abc', 5)", "item 0 mode 3 (29.0 'abc' 5..8)"},
      {"q.set_data(items, 1, 17, 1, 'abc', 0, 9)", "item 0 mode 0 (17.0 'abc' 0..9)"},
      {"q.set_data(items, 1, 14, 1, 'abc', 9, math.huge)",
       "item 0 mode 0 (14.0 'abc' 9..2147483647)"},
      {"q.set_data(items, 0x80000000, 4, -1, '')", "item 2147483647 mode 0 (4.-2 '' 0..0)"},
      {"q.set_url_data(items, 1, 9, 1, 1) q.set_json_data(items, 1, 5, 1, 's')",
       "item 0 mode 1 (9.0 1 0..0)(5.0 's' 0..0)"},
  };
  for (const Row& row : rows) {
    items_.clear();
    EXPECT_EQ(run(L, row.expression), "");
    EXPECT_EQ(describe(items_), row.values) << row.expression;
  }
}

TEST_F(EngineModule, SetSubstInfoAppendsChangedSpans) {
  run(L, "q.set_subst_info(list, 'new', 0, 4) q.set_subst_info(list, '', math.huge - 1, 5)");
  EXPECT_EQ(describe(substitutions_),
            "(27.0 'new' 0..4 changed)(27.0 '' 2147483646..2147483647 changed)");
}

TEST_F(EngineModule, UnfitArgumentsGiveNothingAndChangeNothing) {
  FixedStorage urls(engine_, QEL_STORAGE_URLS, {{.text = "hit"}});
  storages_ = {&urls};
  cats_ = {{9, 9, 0}};
  for (const std::string call : {
           "log('text')",
           "set_data(null, 1, 4, 1, 'x')",
           "set_data({}, 1, 4, 1, 'x')",
           "set_data(items, 0, 4, 1, 'x')",
           "set_data(items, 1, 3, 1, 1)",
           "set_data(items, 1, 30, 1, 'x')",
           "set_data(items, 1, 4, 0, 'x')",
           "set_data(items, 1, 4, 1)",
           "set_data(items, 1, 8, 1, 0)",
           "set_data(items, 1, 8, 1, 'x')",
           "set_data(items, 1, 13, 1, 'x', 5, -1)",
           "set_subst_info(list, nil, 1, 1)",
           "set_subst_info(list, 'x', nil, 1)",
           "set_subst_info(list, 'x', 1, 0)",
           "set_subst_info(list, 'x', 1, -1)",
           "match_url(storages, 'x', 0)",
           "match_url(storages, {}, 1)",
           "match_keyword(storages, 'x', -1)",
           "match_keyword(null, 'x', 1)",
           "remove_stop_words(storages, 'x', -1)",
           "remove_stop_words(storages)",
           "add_cats_data(cats, -1, 1, 1, 1)",
           "add_cats_data(cats, math.huge, 1, 1, 1)",
           "add_cats_data(cats, 'x', 1, 1, 1)",
           "set_cats_data(cats, 3, 1, 1)",
           "get_cats_index_weight(cats, 0)",
           "get_cats_index_weight(cats, 1)",
           "get_cats_index_weight(cats, -1)",
           "check_cats_weight_threshold(cats, 0)",
           "require(null, 'x')",
           "require(db)",
       }) {
    EXPECT_EQ(evaluate("select('#', q." + call + ")"), "0") << call;
  }
  EXPECT_THAT(items_, IsEmpty());
  EXPECT_THAT(substitutions_, IsEmpty());
  EXPECT_THAT(cats_, ElementsAre(CategoryScore{9, 9, 0}));
  EXPECT_THAT(urls.questions, IsEmpty());
  EXPECT_EQ(log_.text(), "");
}

TEST_F(EngineModule, MatchesAskUrlStoragesUntilOneAnswers) {
  FixedStorage other(engine_, QEL_STORAGE_STOP_WORDS, {{.text = "other"}});
  FixedStorage silent(engine_, QEL_STORAGE_URLS, {});
  FixedStorage first(engine_, QEL_STORAGE_URLS, {{200, "a*", 90, 1, 2}, {3, "b", 10, 4, 0}});
  FixedStorage second(engine_, QEL_STORAGE_URLS, {{.text = "second"}});

  storages_ = {&other, &silent};
  EXPECT_EQ(evaluate("select('#', q.match_url(storages, 'a.example', 1))"), "0");

  storages_ = {&other, &silent, &first, &second};
  EXPECT_EQ(run(L, R"(
    q.match_urlmask(storages, 'b.example', 99)
    q.match_keyword(storages, 'a\0b', math.huge)
    local hits = q.match_keyword(storages, 'abcdef', 4)
    local hit = hits[1]
    return #hits, hit.cat, hit.data, hit.weight, hit.pos_begin, hit.pos_end, hits[2].data)"),
            "2 200 a* 90 1 2 b");
  EXPECT_THAT(silent.questions, ElementsAre("1:a.example", "2:b.example", "3:a\0b"s, "3:abcd"));
  EXPECT_THAT(other.questions, IsEmpty());
  EXPECT_THAT(second.questions, IsEmpty());
}

TEST_F(EngineModule, RemoveStopWordsCutsOutTheHits) {
  expectRows({{"type(q.remove_stop_words(storages, 123, 1))", "number"},
              {"q.remove_stop_words(storages, 'whole', 2)", "whole"}});

  const auto span = [](int begin, int end) { return QueryResultEntry{0, "", 0, begin, end}; };
  FixedStorage words(engine_, QEL_STORAGE_STOP_WORDS,
                     {span(7, 9), span(1, 2), span(1, 4), span(2, 3), span(3, 5), span(6, 6)});
  storages_ = {&words};
  expectRows({{"q.remove_stop_words(storages, '0123456789', 10)", "0569"},
              {"q.remove_stop_words(storages, '0123456789', 8)", "0567"},
              {"q.remove_stop_words(storages, '01234\\0', math.huge)", "0\0"s}});
}

TEST_F(EngineModule, CategoriesAddUpAndSettledOnesResistSet) {
  expectRows({{"q.check_cats_weight_threshold(cats, 1)", "false"}});
  run(L, R"(
    q.add_cats_data(cats, 5, 10, 1, 4) q.add_cats_data(cats, '5', '5', 2, 2)
    q.set_cats_data(cats, 0, 1, 1, 0) q.set_cats_data(cats, 1, 1, 1, 1)
    q.set_cats_data(cats, 3, 1, 1, 3) q.set_cats_data(cats, 4, 1, 1, 4)
    for i = 0, 5 do q.set_cats_data(cats, i, 7, 7, 4) end)");
  const CategoryScore replaced{7, 7, 4};
  EXPECT_EQ(cats_,
            (CategoryScores{replaced, {1, 1, 1}, replaced, {1, 1, 3}, replaced, {15, 3, 2}}));
  expectRows({{"q.get_cats_index_weight(cats, 5)", "15"},
              {"q.check_cats_weight_threshold(cats, 15)", "true"},
              {"q.check_cats_weight_threshold(cats, 16)", "false"},
              {"q.check_cats_weight_threshold(cats, -1)", "false"}});
}

TEST_F(EngineModule, RequireRunsAScriptInTheCallersStateAndLogsFailures) {
  scripts_.add("library", "function twice(n) return 2 * n end return 'dropped'");
  scripts_.add("garbled", "\x1bLua");
  scripts_.add("failing", "error({})");
  EXPECT_EQ(evaluate("select('#', q.require(db, 'library')), twice(21)"), "0 42");
  EXPECT_EQ(run(L, "q.require(db, 'absent') q.require(db, 'garbled') q.require(db, 'failing')"),
            "");
  EXPECT_EQ(log_.text(),
            "->[LUA LOG]: script not found\n->[LUA LOG]: failed to load buffer\n"
            "->[LUA LOG]: failed to interpret buffer\n");
  EXPECT_TRUE(log_.has(QEL_LOG_DEBUG, "->[LUA LOG]: script not found\n"));
}

TEST_F(EngineModule, RequireSurvivesEndlessRecursionAndAForgedLog) {
  scripts_.add("itself", "depth = (depth or 0) + 1 q.require(db, 'itself')");
  EXPECT_EQ(run(L, "q.require(db, 'itself') return depth > 50"), "true");
  EXPECT_EQ(log_.count("->[LUA LOG]: failed to"), 1u);

  log_.clear();
  for (const std::string forged : {"io.stdout", "storages", "'text'", "nil"}) {
    EXPECT_EQ(run(L, "_G['qel_engine::LOG'] = " + forged + " q.require(db, 'absent')"), "");
  }
  EXPECT_EQ(log_.text(), "");
}

TEST_F(EngineModule, TextFunctions) {
  expectRows({
      {"q.clear_punctuation('  Hello,  world!! ')", " Hello world "},
      {R"(q.clear_punctuation('a\0\tb_[`{~c\1\127\200'))", "a b c\1\177\310"},
      {R"(q.count_words('a, b\tc'))", "2 2"},
      {R"(q.count_words('\n1\v2\r3.4:5;6\f7\0'))", "6 6"},
      {"q.count_words('')", "0 0"},
      {"q.count_words(12)", "1 0"},
      {"q.count_words()",
       "error: test:1: bad argument #1 to 'count_words' (string expected, got no value)"},
      {"pcall(q.clear_punctuation, {})",
       "false bad argument #1 to '?' (string expected, got table)"},
  });
}

TEST_F(EngineModule, DecodesHtmlEntities) {
  const auto decode = [&](const std::string& text) {
    return evaluate("q.decode_html_entities('" + text + "')");
  };
  const Row rows[] = {
      {"&lt;p&gt; &apos;&amp;lt;", "<p> '&lt;"},
      {"&AElig;&aelig;&euro;&zwnj;", "Ææ€\u200C"},
      {"&#65;&#x42;&#X43;&#0000000000068;", "ABCD"},
      {"&#65x;&#x4g &lt;", "Ax;\4g &lt;"},
      {"&#x10FFFF;&#xD800;", "\xF4\x8F\xBF\xBF\xED\xA0\x80"},
  };
  for (const Row& row : rows) EXPECT_EQ(decode(row.expression), row.values);
  for (const char* unchanged : {"", "&amp", "&foo;", "&AMP;", "&zz;", "&;", "&#;", "&#x;", "&#0;",
                                "&#-65;", "&#x110000;", "&#4294967361;", "a & b &amp; c"}) {
    EXPECT_EQ(decode(unchanged), unchanged);
  }
}

}  // namespace
}  // namespace qel::test
