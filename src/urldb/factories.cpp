/*
 * Connects one database to the loader that fills it and to the checkers and matchers that read it.
 * The load context lives from construction to a successful seal, and its absence is what makes a
 * later load or seal throw. Loader errors that concern the file become load results; others go on
 * to the caller.
 */
#include "urldb/factories.h"

#include "urldb/errors.h"
#include "urldb/keyword_matcher.h"
#include "urldb/url_checker.h"

namespace anon::easy {

using um::easy::LoadResult;

// The context uses the sets of `database_`, which is declared first and so is built before it and
// destroyed after it.
CheckFactory::CheckFactory() : context_(std::make_unique<um::db::LoadContext>(database_.sets)) {}

LoadResult CheckFactory::LoadFile(um::ReadableFileI& file) {
  try {
    // The error for a sealed database is a plain um::Error, which neither handler below catches.
    LoadUfdbFile(file, database_, loadContext());
    return LoadResult::kLoaded;
  } catch (const um::db::Error& error) {
    const bool foreign = error.code() == um::db::ErrorCode::kNotUfdb;
    return foreign ? LoadResult::kNotUfdb : LoadResult::kBadFormat;
  } catch (const um::intl::FileIOError& error) {
    const bool tooShort = error.code() == um::intl::FileIOCode::kShortRead;
    return tooShort ? LoadResult::kBadFormat : LoadResult::kReadFailed;
  }
}

void CheckFactory::FinishLoad() {
  FinishUfdbLoad(database_, loadContext());
  // Not reached when sealing throws, so the context survives and loading can go on.
  context_.reset();
}

std::unique_ptr<um::easy::URLCheckerI> CheckFactory::CreateURLChecker() const {
  return std::make_unique<WebFltUrlChecker>(database_);
}

std::unique_ptr<um::easy::KeywordMatcherI> CheckFactory::CreateKeywordMatcher() const {
  throw um::Error("Not supported");
}

um::db::LoadContext& CheckFactory::loadContext() {
  if (!context_) throw um::Error("database is sealed");
  return *context_;
}

std::unique_ptr<um::easy::KeywordMatcherI> WebFltCheckFactory::CreateKeywordMatcher() const {
  return std::make_unique<WebFltKeywordMatcher>(database());
}

}  // namespace anon::easy

um::easy::CheckFactoryHandle um::easy::CheckFactoryHandle::create() {
  return CheckFactoryHandle(std::make_unique<anon::easy::WebFltCheckFactory>());
}
