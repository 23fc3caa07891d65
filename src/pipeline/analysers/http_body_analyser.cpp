#include "pipeline/analysers/http_body_analyser.h"

#include <utility>

#include "pipeline/analysers/self_check.h"

namespace qel {

QEL_ERROR HttpBodyAnalyser::analyseData(std::string_view text, CategoryScores& scores) {
  const LinkTable links = extractLinks(scan_, text);
  if (links.empty()) return QEL_NOT_APPLICABLE;

  JoinedCategorizer fallback(log_);
  for (const auto& [url, linkText] : links) {
    if (const auto hits = findUrl(url)) score(*hits, fallback, scores);
    if (const auto hits = findKeywords(linkText)) score(*hits, fallback, scores);
  }
  log_.debug("http body analyzer : analysing result, size %d\n", scores.size());
  return QEL_OK;
}

QEL_ERROR HttpBodyAnalyser::reset() {
  scan_.reset();
  return QEL_OK;
}

HttpBodyAnalyser::LinkTable HttpBodyAnalyser::extractLinks(LinkScan& scan,
                                                           std::string_view text) const {
  LinkTable links;
  while (const std::optional<Link> link = scan.next(text)) {
    if (link->url.starts_with("mailto:")) continue;
    const auto [entry, isNew] = links.try_emplace(link->url);
    if (!isNew) entry->second += ' ';
    entry->second += link->text;
    log_.debug("http body analyzer : retrieved url [%s] content >>\n%s\n<<\n", link->url,
               link->text);
  }
  return links;
}

int HttpBodyAnalyser::results(const char* letters, ...) {
  va_list arguments;
  va_start(arguments, letters);
  SelfCheck check(letters, arguments);
  va_end(arguments);
  if (check.type() != "a") return kCheckFailed;

  SelfCheck::Argument<int> count{'d'};
  SelfCheck::Argument<const char*const*> texts{'s'}, urls{'u'};
  check.readExpected(count, texts, urls);

  LinkScan scan;
  const LinkTable links = extractLinks(scan, check.content());
  if (!scan.hasConsumed() || std::cmp_not_equal(links.size(), count.value)) return kCheckFailed;
  for (int i = 0; i < count.value; ++i) {
    if (!urls.value || !texts.value) return kCheckFailed;
    const auto link = links.find(urls.value[i]);
    if (link == links.end() || link->second != texts.value[i]) return kCheckFailed;
  }
  return kCheckPassed;
}

}  // namespace qel
