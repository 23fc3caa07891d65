// Decides whether a URL is white, black or not listed.
//
// A URL whose host is a numeric address also stands for the same path under each of that address's
// names. It is white when any of these is on the white list, by key or by mask. Otherwise each of
// them adds the hits of its most specific black key or, if it has none, of all its black masks.
#pragma once

#include "urldb/canonical_url.h"
#include "urldb/check_factory.h"
#include "urldb/database.h"

namespace anon::easy {

class WebFltUrlChecker : public um::easy::URLCheckerI {
 public:
  explicit WebFltUrlChecker(const um::db::Database& database) : database_(database) {}

  const um::easy::URLCheckResult& Check(std::string_view url,
                                        um::easy::IPResolverI* resolver) override;

 private:
  class HashedUrl;

  um::easy::URLStatus classify(std::string_view text, um::easy::IPResolverI* resolver);
  bool isWhite(const HashedUrl& url);
  void addBlackHits(const HashedUrl& url);
  void addHits(um::db::SetIndex set, std::string_view text);

  const um::db::Database& database_;
  std::vector<uint32_t> matchedMasks_;
  um::easy::URLCheckResult result_;
};

}  // namespace anon::easy
