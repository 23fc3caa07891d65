// The scripted analysers that categorise: CAT and AB.
#pragma once

#include <set>
#include <string>

#include "pipeline/analysers/extendable_analyser.h"

namespace qel {

// A URL script and the page's chunk script write into one score vector, and categories that reach
// PARAM_ASSIGN_THRESHOLD are reported. PARAM_SKIP_CHUNKS tells whether the host has answered the
// latest report with QEL_ANSWER_STOP.
class CategoryAnalyser : public ExtendableAnalyser {
 public:
  const char* name() const final { return name_; }
  void dropFindings() final;

 protected:
  CategoryAnalyser(const SessionContext& session, const char* name, lua_State* shared);

  QEL_ERROR setParamHook(const ParamRecord& record) override;

  // Visits the categories that reach the threshold, in order. Without a result callback, none.
  template <class Visit>
  void forEachAssigned(Visit visit) {
    if (!session_.host.result) return;
    for (size_t category = 0; category < scores_.size(); ++category) {
      if (scores_[category].weight >= assignThreshold_) visit(category);
    }
  }
  void report(size_t category, PropertyRecord reason);

  bool asap_ = false;
  uint32_t assignThreshold_ = 0;
  std::string url_;
  CategoryScores scores_;
  std::set<size_t> reported_;  // not to be reported from this page's content again

  // After all that their scripts can reach, so that their states close first.
  CATEnvAnalyserSE envRunner_;
  CATChunkAnalyserSE chunkRunner_;

 private:
  AnalyserSE& chunkRunner() final { return chunkRunner_; }
  QEL_ERROR runChunkScript(std::string_view text, PropertyRecords& out, ChunkPhase phase) final;
  QEL_ERROR getParamHook(ParamRecord& record) final;

  const char* const name_;
  int researchLevel_ = QEL_RESEARCH_URL_ONLY;
  bool skip_ = false;
};

// Reports with the reasons that its scripts give. Also takes PARAM_ASAP and PARAM_URL.
class CATAnalyser final : public CategoryAnalyser {
 public:
  explicit CATAnalyser(const SessionContext& session, lua_State* shared = nullptr);

  QEL_ERROR analyseEnvironment(std::string_view url) override;

 private:
  void collectResults(PropertyRecords&) override;
  void resetHook() override;
  QEL_ERROR setParamHook(const ParamRecord& record) override;
  void reportFromContent(size_t category, int logCode);
  void reportWithOwnReason(size_t category);
};

// Reports with fixed reasons, and a content category once a page. Its URL script stays loaded.
class AbAnalyser final : public CategoryAnalyser {
 public:
  explicit AbAnalyser(const SessionContext& session);

  QEL_ERROR analyseEnvironment(std::string_view url) override;

 private:
  void collectResults(PropertyRecords&) override { reportNewCategories(); }
  void resetHook() override;
  void reportNewCategories();
};

}  // namespace qel
