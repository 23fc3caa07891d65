#pragma once

#include "urldb/check_factory.h"
#include "urldb/ufdb_loader.h"

namespace anon::easy {

// A database that answers for URLs only.
class CheckFactory : public um::easy::CheckFactoryI {
 public:
  CheckFactory();

  um::easy::LoadResult LoadFile(um::ReadableFileI& file) override;
  void FinishLoad() override;
  std::unique_ptr<um::easy::URLCheckerI> CreateURLChecker() const override;
  std::unique_ptr<um::easy::KeywordMatcherI> CreateKeywordMatcher() const override;

 protected:
  const um::db::Database& database() const { return database_; }

 private:
  um::db::LoadContext& loadContext();

  um::db::Database database_;
  std::unique_ptr<um::db::LoadContext> context_;  // null once sealed
};

// One that answers for keywords too.
class WebFltCheckFactory : public CheckFactory {
 public:
  std::unique_ptr<um::easy::KeywordMatcherI> CreateKeywordMatcher() const override;
};

}  // namespace anon::easy
