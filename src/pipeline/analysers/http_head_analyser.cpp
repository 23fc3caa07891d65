#include "pipeline/analysers/http_head_analyser.h"

#include <algorithm>
#include <utility>

#include "pipeline/analysers/self_check.h"

namespace qel {
namespace {

enum HeadTagsGroup { kOpenedAndClosed = 2, kOnlyOpened = 3 };

const Regex& headTagsPattern() {
  static const Regex pattern("(?is)(?:(<head>).*(</head>))|(?:(<head>))|(?:(</head>))");
  return pattern;
}

int checkWords(SelfCheck& check) {
  SelfCheck::Argument<int> count{'d'};
  check.readExpected(count);
  return std::cmp_equal(countWords(check.content()), count.value) ? kCheckPassed : kCheckFailed;
}

}  // namespace

HttpHeadAnalyser::HttpHeadAnalyser(const SessionContext& session, ZCategorizer* categorizer)
    : LookupAnalyser(session, categorizer), headTags_(headTagsPattern()) {}

QEL_ERROR HttpHeadAnalyser::analyseData(std::string_view text, CategoryScores& scores) {
  if (headOpened_ && headClosed_) return QEL_OK;
  detectHeadTags(text);

  const HeadTexts texts = scan_.feed(text);
  if (texts.title) logTitle(*texts.title);
  logMetas(texts.nameFirst);
  logMetas(texts.contentFirst);

  if (texts.title) scoreText(*texts.title, scores);
  for (const std::string_view content : texts.nameFirst) scoreText(content, scores);
  for (const std::string_view content : texts.contentFirst) scoreText(content, scores);
  return QEL_OK;
}

QEL_ERROR HttpHeadAnalyser::reset() {
  headOpened_ = headClosed_ = false;
  if (categorizer_) categorizer_->reset();
  scan_.reset();
  return QEL_OK;
}

void HttpHeadAnalyser::detectHeadTags(std::string_view chunk) {
  if (!headTags_.find(chunk)) return;
  if (headTags_.group(kOpenedAndClosed)) {
    log_.debug("http head analyzer : detected opened and closed head tags\n");
    headOpened_ = headClosed_ = true;
  } else if (headTags_.group(kOnlyOpened)) {
    log_.debug("http head analyzer : detected opened head tag\n");
    headOpened_ = true;
  } else {
    log_.debug("http head analyzer : detected closed head tag\n");
    headClosed_ = true;
  }
}

void HttpHeadAnalyser::logTitle(std::string_view title) const {
  log_.debug("http head analyzer : retrieved title tag content >>\n%s\n<<\n", title);
}

void HttpHeadAnalyser::logMetas(std::span<const std::string_view> contents) const {
  for (const std::string_view content : contents) {
    log_.debug("http head analyzer : retrieved meta tag content >>\n%s\n<<\n", content);
  }
}

void HttpHeadAnalyser::scoreText(std::string_view text, CategoryScores& scores) const {
  const auto hits = findKeywords(text);
  if (!hits) return;
  JoinedCategorizer fallback(log_);
  score(*hits, fallback, scores);
  log_.debug("http head analyzer : analysing result, size %d\n", scores.size());
}

int HttpHeadAnalyser::results(const char* letters, ...) {
  va_list arguments;
  va_start(arguments, letters);
  SelfCheck check(letters, arguments);
  va_end(arguments);
  if (check.type() == "title") return checkTitle(check);
  if (check.type() == "meta") return checkMetas(check);
  if (check.type() == "words") return checkWords(check);
  return kCheckFailed;
}

int HttpHeadAnalyser::checkTitle(SelfCheck& check) const {
  constexpr int kOtherTitle = -2;
  SelfCheck::Argument<int> size{'d'};
  SelfCheck::Argument<const char*> expected{'s'};
  check.readExpected(size, expected);

  HeadScan scan;
  const auto title = scan.feed(check.content()).title;
  if (!title) return kCheckFailed;
  logTitle(*title);
  const std::string_view start =
      std::string_view(expected.value ? expected.value : "").substr(0, size.value);
  return std::cmp_equal(start.size(), size.value) && title->starts_with(start) ? kCheckPassed
                                                                               : kOtherTitle;
}

int HttpHeadAnalyser::checkMetas(SelfCheck& check) const {
  SelfCheck::Argument<int> count{'d'}, contentFirst{'r'};
  SelfCheck::Argument<const char* const*> expected{'s'};
  check.readExpected(count, contentFirst, expected);

  HeadScan scan;
  const HeadTexts texts = scan.feed(check.content());
  const auto& found = contentFirst.value ? texts.contentFirst : texts.nameFirst;
  logMetas(found);
  if (found.empty() || std::cmp_not_equal(found.size(), count.value) || !expected.value) {
    return kCheckFailed;
  }
  const auto isFound = [&](std::string_view text) { return std::ranges::count(found, text) > 0; };
  return std::all_of(expected.value, expected.value + count.value, isFound) ? kCheckPassed
                                                                            : kCheckFailed;
}

}  // namespace qel
