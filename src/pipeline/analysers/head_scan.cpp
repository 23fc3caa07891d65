// Patterns define the texts (tests/pipeline/scans_test.cpp), as if all pending text were searched
// with every piece. But each tag that they look for ends at the first '>' behind its start. So the
// text is cut into segments that end with a '>', and each is examined once, when it is whole: by
// its last bytes for a title, and by one pass for each form of meta tag. The title has a cursor of
// its own, because it takes only one find a piece and so may fall behind.

#include "pipeline/analysers/head_scan.h"

#include <algorithm>

#include "engine/buffers.h"
#include "pipeline/text_scan.h"

namespace qel {
namespace {

constexpr std::string_view kQuote = "\"";
constexpr std::string_view kDescribingNames[] = {"description", "keywords", "robots"};

std::string_view withoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && isAsciiBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Takes a describing name, perhaps in quotes, off either end of the text.
bool takeQuotedName(std::string_view& text, bool (*take)(std::string_view&, std::string_view)) {
  take(text, kQuote);
  const bool found = std::ranges::any_of(kDescribingNames,
                                         [&](std::string_view name) { return take(text, name); });
  take(text, kQuote);
  return found;
}

bool takeContent(std::string_view& tag) { return takeAfterGap(tag, isAsciiBlank, "content="); }

bool takeNameAndContent(std::string_view& tag) {
  return takeAfterGap(tag, isAsciiBlank, "name=") && takeQuotedName(tag, takePrefix) &&
         takeContent(tag);
}

// The content of the first meta tag in `text` that opens as `takeOpening` wants and whose value
// holds no quote. The value runs to the end of the text, or to a quote that ends `unpadded`, which
// is the text without what may follow such a quote.
std::optional<std::string_view> findContent(std::string_view text, std::string_view unpadded,
                                            bool (*takeOpening)(std::string_view&)) {
  const bool hasClosingQuote = takeSuffix(unpadded, kQuote);
  const size_t behindInnerQuotes = unpadded.rfind('"') + 1;  // 0 without any
  for (std::string_view rest = text; skipPast('<', rest);) {
    std::string_view value = rest;
    if (!takeAfterGap(value, isAsciiBlank, "meta") || !takeOpening(value)) continue;
    takePrefix(value, kQuote);
    const size_t begin = text.size() - value.size();
    if (begin < behindInnerQuotes) continue;
    return hasClosingQuote && begin <= unpadded.size() ? unpadded.substr(begin) : value;
  }
  return std::nullopt;
}

// Answers whether the segment ends with a describing meta tag.
bool findMetaTags(std::string_view segment, HeadTexts& texts) {
  takeSuffix(segment, ">");
  std::string_view attributes = segment;
  takeSuffix(attributes, "/");
  attributes = withoutTrailingBlanks(attributes);

  const auto nameFirst = findContent(segment, attributes, takeNameAndContent);
  if (nameFirst) texts.nameFirst.push_back(*nameFirst);

  std::optional<std::string_view> contentFirst;
  if (takeQuotedName(attributes, takeSuffix) && takeSuffix(attributes, "name=")) {
    contentFirst = findContent(attributes, withoutTrailingBlanks(attributes), takeContent);
  }
  if (contentFirst) texts.contentFirst.push_back(*contentFirst);
  return nameFirst || contentFirst;
}

}  // namespace

std::optional<std::string_view> HeadScan::Cursor::next(std::string_view pending) {
  const size_t bracket = pending.find('>', searched);
  if (bracket == pending.npos) {
    searched = pending.size();
    return std::nullopt;
  }
  const std::string_view segment = pending.substr(begin, bracket + 1 - begin);
  skipTo(bracket + 1);
  return segment;
}

void HeadScan::Cursor::skipTo(size_t offset) {
  begin = std::max(begin, offset);
  searched = std::max(searched, offset);
}

HeadTexts HeadScan::feed(std::string_view piece) {
  dropPassedText();
  pending_ += piece;

  HeadTexts texts;
  size_t consumed = 0;
  texts.title = findTitle(consumed);
  while (const auto segment = metas_.next(pending_)) {
    if (findMetaTags(*segment, texts)) consumed = std::max(consumed, metas_.begin);
  }
  titles_.skipTo(consumed);
  metas_.skipTo(consumed);
  return texts;
}

void HeadScan::reset() {
  release(pending_);
  titles_ = metas_ = {};
}

std::optional<std::string_view> HeadScan::findTitle(size_t& consumed) {
  while (auto segment = titles_.next(pending_)) {
    if (takeSuffix(*segment, "</title>")) {
      consumed = titles_.begin;
      return segment;
    }
    if (takeSuffix(*segment, "<title>")) {
      consumed = std::min(pending_.find('<', titles_.begin), pending_.size());
      return std::string_view(pending_).substr(titles_.begin, consumed - titles_.begin);
    }
  }
  return std::nullopt;
}

// Waits until it frees as much as it has to move, which keeps the moving linear.
void HeadScan::dropPassedText() {
  const size_t passed = titles_.begin;
  if (passed == 0 || passed < pending_.size() - passed) return;
  pending_.erase(0, passed);
  for (Cursor* cursor : {&titles_, &metas_}) {
    cursor->begin -= passed;
    cursor->searched -= passed;
  }
}

}  // namespace qel
