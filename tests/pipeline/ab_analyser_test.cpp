// No strategy gives the AB analyser content, so the exports cannot show what it does with some.

#include <gmock/gmock.h>

#include "pipeline/analysers/analyser_factory.h"
#include "storage/storage_factory.h"
#include "support/script_base_writer.h"

namespace qel {
namespace {

// The script would score either chunk of the page, so the single reason at the end shows that the
// analyser does not repeat its report.
TEST(AbAnalyser, ReportsAContentCategoryOnceAPageAsHeuristic) {
  const qel_engine engine;
  const auto scripts = Factory::createStorage(QEL_STORAGE_CAT_SCRIPTS, engine);
  // A call with clear set returns early. Any other call sets data for category 9, reports the
  // whole chunk as its offset and leaves is_work_done false, so the script itself never declares
  // the page finished.
  const std::string source = test::registeredScript("page", R"(
    function run(clear, data, storages, substs, cats)
      if clear then return end
      qel_engine.set_cats_data(cats, 9, 80, 1, 4)
      return {offset = #data, is_work_done = false}
    end)");
  ASSERT_EQ(scripts->loadUnpackedBufferBase(test::scriptBase({source}), true), QEL_OK);

  std::vector<QEL_Reason> reasons;
  // Captures nothing, so it converts to a plain callback pointer; the vector arrives through the
  // context pointer. The reason is read from the last record of the report.
  const auto record = [](void* context, int, PropertyList* report) -> int {
    static_cast<std::vector<QEL_Reason>*>(context)->push_back(
        *report->records.back().value.get<QEL_Reason>());
    return QEL_ANSWER_STOP;
  };
  const StorageList storages = {scripts.get()};
  const auto analyser = Factory::createAnalyser(
      {engine, storages, engine.m_options, {record, nullptr, &reasons}}, nullptr, "ab");
  EXPECT_EQ(analyser->setFlag(PARAM_ASAP, true), QEL_BAD_ARGUMENT);
  analyser->setNumber(PARAM_ASSIGN_THRESHOLD, 70);
  ASSERT_EQ(analyser->setText(PARAM_SCRIPT_NAME, "page"), QEL_OK);

  PropertyRecords out;
  EXPECT_EQ(analyser->analyseScripted("one", out, CHUNK_FIRST), QEL_OK);
  EXPECT_EQ(analyser->analyseScripted("two", out, CHUNK_LAST), QEL_OK);
  // Must be read before reset(), which clears the flag.
  EXPECT_TRUE(analyser->param(PARAM_SKIP_CHUNKS).flag);
  analyser->reset();
  EXPECT_FALSE(analyser->param(PARAM_SKIP_CHUNKS).flag);
  EXPECT_THAT(reasons, testing::ElementsAre(QEL_REASON_HEURISTIC));
}

}  // namespace
}  // namespace qel
