#include "pipeline/analysers/small_analysers.h"

#include "pipeline/find_storage.h"

namespace qel {

QEL_ERROR UrlAnalyser::analyseUrl(const char* url, CategoryScores& scores) {
  const QueryResults results = find(url);
  if (categorizer_) categorizer_->categorize(results, scores, /*total=*/0);
  return QEL_OK;
}

QEL_ERROR UrlAnalyser::analyseData(std::string_view, CategoryScores&) {
  log_.debug(variant_.skipping);
  return QEL_NOT_APPLICABLE;
}

QueryResults UrlAnalyser::find(const char* url) const {
  log_.debug(variant_.analysing, url);
  QueryResults results;
  // A storage of any other kind is a miss, and logged as one.
  for (ZStorage* storage : session_.storages) {
    if (listsUrlsAndKeywords(*storage) && storage->query(url, variant_.query, results) == QEL_OK) {
      break;
    }
    log_.debug(variant_.missed, storage->getType());
  }
  return results;
}

WBListAnalyser::WBListAnalyser(const SessionContext& session, ZCategorizer* categorizer)
    : UrlAnalyser(session, categorizer,
                  {.query = QueryKind::kUrlLists,
                   .analysing = "WBListAnalyser: analysing URL %s\n",
                   .missed = "Missed in lists; storage [%d]\n",
                   .skipping = "WBListAnalyser: analysing data chunk - skipping\n"}) {}

MaskAnalyser::MaskAnalyser(const SessionContext& session, ZCategorizer* categorizer)
    : UrlAnalyser(session, categorizer,
                  {.query = QueryKind::kUrlMasks,
                   .analysing = "MaskAnalyser: analysing URL %s\n",
                   .missed = "Missed in masks; storage [%d]\n",
                   .skipping = "MaskAnalyser: analysing data chunk - skipping\n"}) {}

QEL_ERROR MaskAnalyser::lookupUrl(const char* url) {
  find(url);
  return QEL_OK;
}

QEL_ERROR TextAnalyser::analyseData(std::string_view, CategoryScores&) {
  log_.debug("TextAnalyser: analysing data chunk\n");
  return QEL_OK;
}

QEL_ERROR DummyContentAnalyser::analyseUrl(const char*, CategoryScores&) {
  log_.debug("Dummy content analyser: analysing URL - skipping\n");
  return QEL_NOT_APPLICABLE;
}

QEL_ERROR DummyContentAnalyser::analyseData(std::string_view text, CategoryScores&) {
  log_.debug("Dummy content analyser: analysing data chunk\n");
  QueryResults dropped;
  if (!session_.storages.empty()) {
    session_.storages.front()->query(text, QueryKind::kKeywords, dropped);
  }
  return QEL_OK;
}

}  // namespace qel
