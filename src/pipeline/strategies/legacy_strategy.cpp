#include "pipeline/strategies/legacy_strategy.h"

#include <algorithm>

#include "pipeline/analysers/analyser_factory.h"
#include "pipeline/detectors/http_detector.h"
#include "pipeline/detectors/http_methods_detector.h"

namespace qel {
namespace {

// Tell in the log which call has reported a category.
constexpr int kUrlReportCode = 101;
constexpr int kContentReportCode = 103;

bool isAnalysed(StreamKind kind) { return kind == kStreamResponseBody || isRequest(kind); }

}  // namespace

LegacyCatStrategy::Lifetime::Lifetime(const LegacyCatStrategy& strategy) : strategy(strategy) {
  strategy.log_.debug("%s : created\n", strategy.name_);
}

LegacyCatStrategy::Lifetime::~Lifetime() {
  strategy.log_.debug("%s : destroyed\n", strategy.name_);
}

LegacyCatStrategy::LegacyCatStrategy(const SessionContext& session)
    : QELAnalysisStrategy(session, "legacy categorization strategy"),
      lifetime_(*this),
      urlCategorizer_(log_),
      contentCategorizer_(log_),
      urlAnalyser_(addNamedAnalyser("wblist", urlCategorizer_)),
      headAnalyser_(addNamedAnalyser("http_head", contentCategorizer_)),
      bodyAnalyser_(addNamedAnalyser("http_body", contentCategorizer_)),
      detector_(*addDetector("http", std::make_unique<HTTPDetector>(log_))),
      charsetIn_(*addTransformer("charset_in", std::make_unique<CharsetTransformer>(log_))) {
  addDetector("http_methods", std::make_unique<HTTPMethodsDetector>(log_));
}

LegacyCatStrategy::~LegacyCatStrategy() { deleteComponents(); }

QELAnalyser& LegacyCatStrategy::addNamedAnalyser(const char* name, ZCategorizer& categorizer) {
  return *addAnalyser(name, Factory::createAnalyser(session_, &categorizer, name));
}

// The base's state serves transformed output only, so there is nothing of it to drop.
void LegacyCatStrategy::beginPage(const char*) { forgetPage(); }

QEL_ERROR LegacyCatStrategy::analyse(const char* url, AnalysisMode mode, std::string_view data,
                                     ChunkPhase phase) {
  log_.debug("%s: analysis\n", name_);
  if (url) environmentalAnalysis(url);
  if (session_.host.result) reportStandingScores(url);
  if (!session_.options.analysesContent()) return QEL_OK;

  if (mode == AnalysisMode::kRetrieval) {
    log_.debug("Starting retrieval...\n");
    log_.debug("Content retrieved\n");
    contentAnalysis({}, CHUNK_LAST);
  } else if (mode == AnalysisMode::kContent) {
    contentAnalysis(data, phase);
  }
  return QEL_OK;
}

void LegacyCatStrategy::environmentalAnalysis(const char* url) {
  log_.debug("%s: environmental analysis\n", name_);
  urlAnalyser_.analyseUrl(url, scores_);
}

void LegacyCatStrategy::contentAnalysis(std::string_view data, ChunkPhase phase) {
  log_.debug("%s: content analysis on provided chunk\n", name_);
  if (stopped_) return;
  if (phase == CHUNK_FIRST && !data.empty()) detectStreamKind(data);
  if (readsPage_ && runDetectors(data, phase)) analyseHtml(data, phase);
  if (phase == CHUNK_LAST) finalCategorization();
}

void LegacyCatStrategy::detectStreamKind(std::string_view firstChunk) {
  const StreamKind kind = detectHttpKind(firstChunk);
  log_.debug("%s: get mime type [%s]\n", name_, kind);
  readsPage_ = isAnalysed(kind);
  if (!readsPage_) {
    log_.debug("%s: cannot analyse current mime type [%s]\n", name_, kind);
    return;
  }
  detector_.init();
  setResponseDefaults(detector_);
  restartComponents();
  // Read as UTF-16, a header of odd length would put the whole body out of step.
  if (isRequest(kind)) charsetIn_.expectHeader();
}

// Answers whether the page is known to be HTML.
bool LegacyCatStrategy::runDetectors(std::string_view data, ChunkPhase phase) {
  const QEL_ERROR result = phase == CHUNK_LAST ? detector_.finish(data) : detector_.process(data);
  return result == QEL_OK && detector_.param(PARAM_CONTENT_TYPE).text == "text/html";
}

void LegacyCatStrategy::analyseHtml(std::string_view data, ChunkPhase phase) {
  charsetIn_.setText(PARAM_SOURCE_CHARSET, detector_.param(PARAM_CHARSET).text);
  charsetIn_.setText(PARAM_TARGET_CHARSET, kUtf8);

  // What the detector has collected ends with this chunk.
  const std::string collected = detector_.getCollected();
  std::string_view text;
  if (charsetIn_.feed(collected.empty() ? data : collected, text, phase == CHUNK_LAST) != QEL_OK) {
    log_.debug("%s: charset transformation failed\n", name_);
  } else if (!text.empty()) {
    runContentAnalysers(text);
  }
}

void LegacyCatStrategy::runContentAnalysers(std::string_view text) {
  headAnalyser_.analyseData(text, scores_);
  bodyAnalyser_.analyseData(text, scores_);
  if (session_.options.m_asap_categorization > 0 && canAssignCategory()) {
    log_.debug("%s: no need to continue\n", name_);
    reportNewCategories(/*heedAnswers=*/true);
  }
}

void LegacyCatStrategy::finalCategorization() {
  reportNewCategories(/*heedAnswers=*/false);
  forgetPage();
}

// Runs before every URL, so it leaves the components alone unless they hold something.
void LegacyCatStrategy::forgetPage() {
  if (readsPage_) resetComponents();
  readsPage_ = false;
  reported_.reset();
  scores_.clear();
}

bool LegacyCatStrategy::isAssigned(const CategoryScore& score) const {
  return score.weight >= session_.options.m_assign_threshold;
}

bool LegacyCatStrategy::canAssignCategory() const {
  if (std::ranges::none_of(scores_, [this](const auto& score) { return isAssigned(score); })) {
    return false;
  }
  log_.debug("Category can be assigned!\n");
  return true;
}

void LegacyCatStrategy::reportStandingScores(const char* url) {
  for (size_t category = 0; category < scores_.size(); ++category) {
    const CategoryScore& score = scores_[category];
    if (score.weight == 0) continue;
    if (!isAssigned(score)) {
      log_.debug("Ignoring found category [%d]: weight [%d] less than threshold [%d]\n", category,
                 score.weight, session_.options.m_assign_threshold);
      continue;
    }
    if (url) {
      log_.debug("DB Category Detected for Url [%s]: [%d]; code [%d]\n", url, category,
                 kUrlReportCode);
    } else {
      log_.debug("DB Category Detected: [%d], code [%d]\n", category, kContentReportCode);
    }
    stopped_ = !report(category, QEL_REASON_BASES);
  }
  scores_.clear();
}

void LegacyCatStrategy::reportNewCategories(bool heedAnswers) {
  if (!session_.host.result) return;
  for (size_t category = 0; category < scores_.size(); ++category) {
    if (!isAssigned(scores_[category]) || reported_[category]) continue;
    const bool goOn = report(category, QEL_REASON_HEURISTIC);
    if (heedAnswers) stopped_ = !goOn;
    reported_.set(category);
  }
}

// Answers whether the host wants more.
bool LegacyCatStrategy::report(size_t category, QEL_Reason reason) const {
  return session_.host.reportCategory(category, scores_[category].weight,
                                      makeReasonRecord(reason)) == QEL_ANSWER_CONTINUE;
}

}  // namespace qel
