#include "storage/rud_db.h"

namespace qel {
namespace {

constexpr int32_t kWhiteListWeight = 100;

}  // namespace

QEL_ERROR RudDB::query(std::string_view data, QueryKind kind, QueryResults& out) {
  switch (kind) {
    case QueryKind::kUrlLists:
    case QueryKind::kUrlMasks: out.clear(); return Url(data, out);
    case QueryKind::kKeywords: out.clear(); return examineKeywords(data, out);
    default: return QEL_UNSUPPORTED;
  }
}

QEL_ERROR RudDB::Url(std::string_view url, QueryResults& out) {
  if (!url.data()) {
    log_.debug("Wrong parameter\n");
    return QEL_BAD_ARGUMENT;
  }
  url = url.substr(0, url.find('\0'));

  const auto checker = database_.createURLChecker();
  const um::easy::URLCheckResult& result = checker->Check(url, &resolver_);
  if (result.status == um::easy::URLStatus::kWhite) {
    addWhiteEntry(url, out);
    return QEL_OK;
  }
  if (result.status == um::easy::URLStatus::kBlack) {
    for (const um::easy::URLHit& hit : result.hits) addBlackEntry(hit, out);
    return result.hits.empty() ? QEL_NOT_APPLICABLE : QEL_OK;
  }
  log_.debug("RudDB::Url: not found url [%s]\n", url);
  return QEL_NOT_FOUND;
}

void RudDB::addWhiteEntry(std::string_view url, QueryResults& out) const {
  out.push_back({.text = std::string(url), .weight = kWhiteListWeight});
  const QueryResultEntry& entry = out.back();
  log_.debug("url [%s] was found in white list\n", entry.text);
  log_.debug("db url [%s] cat [%d] weight [%d]\n", entry.text, entry.category, entry.weight);
}

void RudDB::addBlackEntry(const um::easy::URLHit& hit, QueryResults& out) const {
  const bool enabled = options_.isCategoryActive(hit.category);
  if (enabled) out.push_back({.category = hit.category, .text = hit.text, .weight = hit.weight});

  const auto& active = options_.m_active_categories;
  log_.trace("ActiveCats: [%x][%x][%x][%x][%x][%x][%x][%x]\n", active[0], active[1], active[2],
             active[3], active[4], active[5], active[6], active[7]);
  log_.debug("db url [%s] cat [%d] weight [%d], enabled=%d\n", hit.text, hit.category, hit.weight,
             enabled);
}

QEL_ERROR RudDB::examineKeywords(std::string_view text, QueryResults& out) const {
  if (text.empty()) {
    log_.debug("Wrong parameters\n");
    return QEL_BAD_ARGUMENT;
  }
  log_.trace("Examining keywords for [%s]\n", text);

  const auto matcher = database_.createKeywordMatcher();
  const std::vector<um::easy::KeywordMatch>& matches = matcher->Match(text);
  for (const auto& [category, weight, keyword, begin] : matches) {
    if (options_.isCategoryActive(category)) {
      out.push_back({.category = category, .text = keyword, .weight = weight, .begin = begin});
    }
    log_.debug("keyword [%s] cat [%d] weight [%d] begin [%d] end [%d]\n", keyword, category, weight,
               begin, 0);
  }
  return matches.empty() ? QEL_NOT_FOUND : QEL_OK;
}

}  // namespace qel
