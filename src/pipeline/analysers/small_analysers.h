// The analysers that keep no state: two that look a URL up, and three stand-ins.
#pragma once

#include "pipeline/analysers/analyser.h"
#include "pipeline/categorizers.h"

namespace qel {

// Scores a URL by the first storage that lists it. Without a categorizer it only looks it up.
class UrlAnalyser : public ZEnvAnalyser {
 public:
  QEL_ERROR analyseUrl(const char* url, CategoryScores& scores) final;
  QEL_ERROR analyseData(std::string_view, CategoryScores&) final;

 protected:
  struct Variant {
    QueryKind query;
    LogFormat<LogText> analysing;
    LogFormat<LogNumber> missed;
    LogFormat<> skipping;
  };

  UrlAnalyser(const SessionContext& session, ZCategorizer* categorizer, const Variant& variant)
      : ZEnvAnalyser(session), categorizer_(categorizer), variant_(variant) {}

  QueryResults find(const char* url) const;

 private:
  ZCategorizer* const categorizer_;
  const Variant variant_;
};

class WBListAnalyser final : public UrlAnalyser {
 public:
  WBListAnalyser(const SessionContext& session, ZCategorizer* categorizer);
};

class MaskAnalyser final : public UrlAnalyser {
 public:
  MaskAnalyser(const SessionContext& session, ZCategorizer* categorizer);

  QEL_ERROR lookupUrl(const char* url) override;
};

class DummyEnvAnalyser final : public ZEnvAnalyser {
 public:
  using ZEnvAnalyser::ZEnvAnalyser;

  QEL_ERROR analyseUrl(const char*, CategoryScores&) override { return QEL_OK; }
  QEL_ERROR analyseData(std::string_view, CategoryScores&) override { return QEL_NOT_APPLICABLE; }
};

class TextAnalyser final : public ZContentAnalyser {
 public:
  using ZContentAnalyser::ZContentAnalyser;

  QEL_ERROR analyseUrl(const char*, CategoryScores&) override { return QEL_NOT_APPLICABLE; }
  QEL_ERROR analyseData(std::string_view, CategoryScores&) override;
};

// Asks the first storage for the keywords of a text, and drops the answer.
class DummyContentAnalyser final : public ZContentAnalyser {
 public:
  using ZContentAnalyser::ZContentAnalyser;

  QEL_ERROR analyseUrl(const char*, CategoryScores&) override;
  QEL_ERROR analyseData(std::string_view text, CategoryScores&) override;
};

}  // namespace qel
