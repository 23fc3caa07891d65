#include "urldb/url_checker.h"

#include "urldb/errors.h"
#include "urldb/parsed_url.h"

namespace anon::easy {

using um::CanonicalUrl;
using um::ParsedURL;
using um::easy::URLStatus;

// A view of a URL with the keys of its variants, so that both lists are searched with one digest
// for each.
class WebFltUrlChecker::HashedUrl {
 public:
  struct Listing {
    std::string_view variant;
    um::db::SetIndex set;
  };

  explicit HashedUrl(const CanonicalUrl& url) : url_(url), variants_(url.variants()) {
    std::transform(variants_.begin(), variants_.end(), keys_.begin(), um::db::FoldedMd5);
  }

  // The first variant that the table lists.
  std::optional<Listing> findIn(const um::db::UrlHashTable& table) const {
    for (size_t i = 0; i < variants_.size(); ++i) {
      if (const auto set = table.find(keys_[i])) return Listing{variants_[i], *set};
    }
    return std::nullopt;
  }

  void match(const um::db::mask::LegacyURLMasks& masks, std::vector<uint32_t>& matched) const {
    masks.match(url_.host(), url_.path(), matched);
  }

 private:
  const CanonicalUrl& url_;
  CanonicalUrl::Variants variants_;
  std::array<um::db::UrlKey, CanonicalUrl::kMaxVariants> keys_;
};

const um::easy::URLCheckResult& WebFltUrlChecker::Check(std::string_view url,
                                                        um::easy::IPResolverI* resolver) {
  result_.hits.clear();
  result_.status = database_.sealed ? classify(url, resolver) : URLStatus::kNotListed;
  return result_;
}

URLStatus WebFltUrlChecker::classify(std::string_view text, um::easy::IPResolverI* resolver) {
  const ParsedURL parsed(text);
  if (parsed.has(ParsedURL::kIncomplete)) throw um::Error("url parse error");
  const CanonicalUrl canonical(parsed.host, parsed.rest);
  const HashedUrl url(canonical);
  const bool white = isWhite(url);

  // An address is resolved once, even when its own text is already white.
  std::vector<std::string> names;
  if (resolver && parsed.has(ParsedURL::kIpHost)) {
    names = resolver->Resolve(std::string(canonical.host()));
  }
  if (white) return URLStatus::kWhite;

  std::vector<CanonicalUrl> aliases;
  for (const std::string& name : names) {
    aliases.push_back(canonical.withHost(name));
    if (isWhite(HashedUrl(aliases.back()))) return URLStatus::kWhite;
  }

  addBlackHits(url);
  for (const CanonicalUrl& alias : aliases) addBlackHits(HashedUrl(alias));
  return result_.hits.empty() ? URLStatus::kNotListed : URLStatus::kBlack;
}

bool WebFltUrlChecker::isWhite(const HashedUrl& url) {
  if (url.findIn(database_.white.hashes)) return true;
  url.match(database_.white.masks, matchedMasks_);
  return !matchedMasks_.empty();
}

void WebFltUrlChecker::addBlackHits(const HashedUrl& url) {
  if (const auto listing = url.findIn(database_.black.hashes)) {
    addHits(listing->set, listing->variant);
    return;
  }
  const auto& masks = database_.black.masks;
  url.match(masks, matchedMasks_);
  for (const uint32_t mask : matchedMasks_) addHits(masks.setOf(mask), masks.textOf(mask));
}

void WebFltUrlChecker::addHits(um::db::SetIndex set, std::string_view text) {
  for (const um::db::CategoryWeight& pair : database_.sets[set]) {
    result_.hits.push_back({pair.category, pair.weight, std::string(text)});
  }
}

}  // namespace anon::easy
