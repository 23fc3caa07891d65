#include "pipeline/detectors/http_detector.h"

#include <algorithm>
#include <utility>

#include "engine/ascii.h"
#include "engine/charset_converter.h"
#include "engine/stream_kind.h"
#include "pipeline/detectors/header_fields.h"
#include "pipeline/detectors/meta_charsets.h"

namespace qel {
namespace {

// Servers claim Latin-1 by default, and ICU answers it for any plain ASCII, so it proves nothing.
constexpr char kLatin1[] = "iso-8859-1";
constexpr char kIcuLatin1[] = "ISO-8859-1";
// How receivers read that label.
constexpr char kWindows1252[] = "windows-1252";

// Automatic detection reads all the content each time. To keep the total linear, it runs again only
// when the content has grown by this fraction.
constexpr size_t kGrowthDivisor = 8;

// A guess from the first few bytes is an accident of the split: ICU is confident that "<?xml ve" is
// Turkish. So until there is a fair sample, or no more to wait for, only certainty counts.
constexpr size_t kFairSample = 1024;
constexpr uint32_t kCertain = 100;

bool isTextual(std::string_view contentType) {
  return contentType.starts_with("text/") || contentType.starts_with("application/");
}

// The first chunk is within any threshold.
bool reachesThreshold(std::string_view collected, std::string_view chunk, uint32_t threshold) {
  return !collected.empty() && threshold != 0 && collected.size() + chunk.size() >= threshold;
}

}  // namespace

void setResponseDefaults(QELDetector& detector) {
  constexpr int kNoThreshold = 0;
  constexpr int kContentThreshold = 1024;
  constexpr int kMinConfidence = 60;
  detector.setText(PARAM_DEFAULT_CONTENT_TYPE, "text/html");
  detector.setText(PARAM_DEFAULT_CHARSET, kUtf8);
  detector.setNumber(PARAM_HEADER_THRESHOLD, kNoThreshold);
  detector.setNumber(PARAM_CONTENT_THRESHOLD, kContentThreshold);
  detector.setNumber(PARAM_MIN_CONFIDENCE, kMinConfidence);
}

QEL_ERROR HTTPDetector::reset() {
  settings_ = {};
  std::exchange(requestUrl_, {});
  hasContentTypeLine_ = false;
  isLabelledLatin1_ = false;
  nextAutoDetection_ = 0;
  return MessageDetector::reset();
}

QEL_ERROR HTTPDetector::setParam(const ParamRecord& record) {
  switch (record.id) {
    case PARAM_DEFAULT_CONTENT_TYPE: settings_.defaultContentType = record.text; return QEL_OK;
    case PARAM_HEADER_THRESHOLD: settings_.headerThreshold = record.number; return QEL_OK;
    case PARAM_CONTENT_THRESHOLD: settings_.contentThreshold = record.number; return QEL_OK;
    case PARAM_MIN_CONFIDENCE: settings_.minConfidence = record.number; return QEL_OK;
    default: return MessageDetector::setParam(record);
  }
}

QEL_ERROR HTTPDetector::getParam(ParamRecord& record) {
  if (record.id != PARAM_URL) return MessageDetector::getParam(record);
  record.text = requestUrl_.url();
  return QEL_OK;
}

bool HTTPDetector::examine(std::string_view chunk) {
  return message_.headersComplete ? examineContent(chunk) : examineHeader(chunk);
}

bool HTTPDetector::examineHeader(std::string_view chunk) {
  if (reachesThreshold(message_.header, chunk, settings_.headerThreshold)) {
    giveUpOnHeader();
    return true;
  }
  log_.debug("%s : size of collected header chunks is [%d] bytes\n", name(),
             message_.header.size() + chunk.size());
  collect(chunk);
  return isDone();
}

bool HTTPDetector::examineContent(std::string_view chunk) {
  const bool isEnough = reachesThreshold(message_.content, chunk, settings_.contentThreshold);
  collect(chunk);
  defaultMissingContentType();
  if (isDone()) return true;

  if (isEnough) {
    log_.debug("%s : added extra content data of [%d] bytes which exceeded threshold\n", name(),
               chunk.size());
  }
  log_.debug("%s : size of collected content chunks is [%d] bytes\n", name(),
             message_.content.size());
  if (!isEnough) return charsetFromPartOfContent();

  if (!charsetFromContent()) {
    message_.charset = message_.defaultCharset;
    log_.debug("%s : cannot detect charset as content size threshold [%d] bytes use default [%s]\n",
               name(), settings_.contentThreshold, message_.charset);
  }
  return true;
}

void HTTPDetector::examineLast(std::string_view chunk) {
  collect(chunk);
  defaultMissingContentType();
  if (isDone() || !message_.charset.empty()) return;

  if (!message_.headersComplete) {
    message_.charset = message_.defaultCharset;
    log_.debug("%s : cannot detect charset as no HTTP content use default [%s]\n", name(),
               message_.charset);
  } else if (!charsetFromContent()) {
    message_.charset = message_.defaultCharset;
    log_.debug("%s : cannot detect charset use default [%s]\n", name(), message_.charset);
  }
}

bool HTTPDetector::isDone() const {
  if (!message_.headersComplete) {
    // Both may stand below the Content-Type line.
    if (message_.streamKind == kStreamResponse10 && !message_.contentLength) return false;
    if (isRequest(message_.streamKind) && requestUrl_.searching()) return false;
  }
  if (message_.contentType.empty()) return false;
  return !isTextual(message_.contentType) || !message_.charset.empty();
}

void HTTPDetector::readHeaderLine(std::string_view line) {
  if (message_.streamKind.empty()) message_.streamKind = detectHttpKind(line);
  if (isRequest(message_.streamKind)) requestUrl_.readLine(line, log_, name());
  if (!hasContentTypeLine_) parseContentType(line);
}

void HTTPDetector::parseContentType(std::string_view line) {
  const auto media = scanContentType(line);
  if (!media) return;
  hasContentTypeLine_ = true;
  message_.contentType = asciiLowered(media->type);
  if (media->charset) {
    isLabelledLatin1_ = equalsNoCase(*media->charset, kLatin1);
    if (!isLabelledLatin1_) setCharsetIfUsable(*media->charset);
  }
  if (message_.contentType.empty() || message_.charset.empty()) {
    log_.debug("%s : content type [%s]\n", name(), message_.contentType);
  } else {
    log_.debug("%s : content type [%s] charset [%s]\n", name(), message_.contentType,
               message_.charset);
  }
}

void HTTPDetector::giveUpOnHeader() {
  if (message_.contentType.empty()) {
    message_.contentType = settings_.defaultContentType;
    log_.debug("%s : cannot detect content type as threshold is [%d] bytes use default [%s]\n",
               name(), settings_.headerThreshold, message_.contentType);
  }
  if (!message_.defaultCharset.empty()) {
    message_.charset = message_.defaultCharset;
    log_.debug(
        "%s : cannot detect charset as header size threshold is [%d] bytes use default [%s]\n",
        name(), settings_.headerThreshold, message_.charset);
  }
}

void HTTPDetector::defaultMissingContentType() {
  if (!message_.contentType.empty()) return;
  message_.contentType = settings_.defaultContentType;
  log_.debug("%s : cannot detect content type as bad HTTP headers use default [%s]\n", name(),
             message_.contentType);
}

// More content may follow.
bool HTTPDetector::charsetFromPartOfContent() {
  const std::string& content = message_.content;
  if (isPartOfByteOrderMark(content)) return false;
  if (charsetFromBom()) return true;
  if (content.size() < nextAutoDetection_) return false;
  nextAutoDetection_ = content.size() + content.size() / kGrowthDivisor;
  return charsetAutoDetect(
      std::max(settings_.minConfidence, content.size() < kFairSample ? kCertain : 0));
}

bool HTTPDetector::charsetFromContent() {
  return charsetFromBom() || charsetAutoDetect(settings_.minConfidence) || charsetFromMeta() ||
         charsetFromLatin1Label();
}

bool HTTPDetector::charsetFromBom() {
  const auto charset = charsetOfByteOrderMark(message_.content);
  if (!charset) return false;
  message_.charset = *charset;
  log_.debug("%s : bom method charset [%s]\n", name(), message_.charset);
  return true;
}

bool HTTPDetector::charsetAutoDetect(uint32_t minConfidence) {
  const auto guess = guesser_.guess(message_.content);
  if (!guess) return false;
  log_.debug("%s : auto detection charset [%s] of weight [%d]\n", name(), guess->name,
             guess->confidence);
  if (std::cmp_less(guess->confidence, minConfidence) || guess->name == kIcuLatin1) {
    log_.debug("%s : auto detection cannot accept as threshold is [%d] and [%s] is banned\n",
               name(), minConfidence, kIcuLatin1);
    return false;
  }
  message_.charset = asciiLowered(guess->name);
  log_.debug("%s : auto detection charset [%s]\n", name(), message_.charset);
  return true;
}

bool HTTPDetector::charsetFromMeta() {
  const std::vector<MetaMatch> matches = findMetaCharsets(message_.content);
  if (matches.empty()) return false;
  for (const MetaMatch& match : matches) {
    log_.debug("%s : retrieved meta tag content [%s]\n", name(), asciiLowered(match.charset));
  }
  const auto isLatin1 = [](const MetaMatch& match) {
    return !match.inComment && equalsNoCase(match.charset, kLatin1);
  };
  isLabelledLatin1_ |= std::ranges::any_of(matches, isLatin1);
  const auto chosen = std::ranges::find_if(
      matches, [&](const MetaMatch& match) { return !match.inComment && !isLatin1(match); });
  const bool isNamed = chosen != matches.end() && !chosen->charset.empty();
  setCharsetIfUsable(isNamed ? chosen->charset : kLatin1);
  if (message_.charset.empty()) return false;
  log_.debug("%s : meta tag charset [%s]\n", name(), message_.charset);
  return true;
}

// The label is the last clue: the default may read a page that is labelled thus, but when it
// cannot, the page is in the set that the label stands for.
bool HTTPDetector::charsetFromLatin1Label() {
  if (!isLabelledLatin1_ || isReadableAs(message_.defaultCharset, message_.content)) return false;
  message_.charset = kWindows1252;
  log_.debug("%s : labelled charset [%s] read as [%s]\n", name(), kLatin1, message_.charset);
  return true;
}

}  // namespace qel
