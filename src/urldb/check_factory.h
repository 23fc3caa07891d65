// The public face of the URL/keyword library.
//
// A check factory owns one database. One thread feeds it UFDB files (docs/format-ufdb.md) and seals
// it; from then on it is only read, by any number of checkers and matchers at once. Each of those
// serves one thread at a time, is cheap to create, and must not outlive its factory. Until the
// factory is sealed they find nothing.
//
// Every exception that leaves the library is a std::exception. Queries throw only when memory runs
// out or the resolver throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace um {

class ReadableFileI {
 public:
  static constexpr int64_t kFailed = -1;

  // Comes before every Read, so Read need not move the position. Its answer is ignored.
  virtual int64_t Seek(uint64_t position) = 0;
  virtual uint64_t Size() = 0;
  // Answers the number of bytes copied, or kFailed.
  virtual int64_t Read(void* buffer, uint64_t count) = 0;
  virtual ~ReadableFileI() = default;
};

}  // namespace um

namespace um::easy {

class IPResolverI {
 public:
  // The host names of a numeric address; none when it is not resolved.
  virtual std::vector<std::string> Resolve(const std::string& ip) = 0;
  virtual ~IPResolverI() = default;
};

enum class URLStatus { kNotListed = 0, kWhite = 1, kBlack = 2 };

struct URLHit {
  uint8_t category = 0;
  uint8_t weight = 0;
  std::string text;  // the URL variant or the mask that matched

  bool operator==(const URLHit&) const = default;
};

struct URLCheckResult {
  URLStatus status = URLStatus::kNotListed;
  std::vector<URLHit> hits;  // only a black answer has any
};

class URLCheckerI {
 public:
  // Any text is a URL. `resolver` may be null. The answer lives until the next Check.
  virtual const URLCheckResult& Check(std::string_view url, IPResolverI* resolver) = 0;
  virtual ~URLCheckerI() = default;
};

struct KeywordMatch {
  uint8_t category = 0;
  uint8_t weight = 0;
  std::string text;   // the keyword as the database writes it, with its stars
  int32_t begin = 0;  // the offset of its first byte in the searched text

  bool operator==(const KeywordMatch&) const = default;
};

class KeywordMatcherI {
 public:
  // One record for each category of each occurrence, ordered by where it ends, the longer first.
  // The answer lives until the next Match.
  virtual const std::vector<KeywordMatch>& Match(std::string_view text) = 0;
  virtual ~KeywordMatcherI() = default;
};

enum class LoadResult {
  kLoaded = 0,
  kNotUfdb = 1,
  kBadFormat = 2,  // also a file shorter than a block that it names
  kReadFailed = 3,
};

class CheckFactoryI {
 public:
  // Reads all it needs during the call. A file that fails part-way, with an answer or an exception
  // (an empty keyword, no memory), leaves the entries that it had added, each with its own
  // categories. Throws um::Error once the factory is sealed.
  virtual LoadResult LoadFile(ReadableFileI& file) = 0;
  // Seals the factory. When it throws, the factory is as it was: still loading, or already sealed.
  virtual void FinishLoad() = 0;
  virtual std::unique_ptr<URLCheckerI> CreateURLChecker() const = 0;
  virtual std::unique_ptr<KeywordMatcherI> CreateKeywordMatcher() const = 0;
  virtual ~CheckFactoryI() = default;
};

// Owns a factory, and releases it when destroyed.
class CheckFactoryHandle {
 public:
  // An empty database with URL lists, URL masks and keywords.
  static CheckFactoryHandle create();

  CheckFactoryI& factory() { return *factory_; }
  LoadResult loadFile(ReadableFileI& file) { return factory_->LoadFile(file); }
  std::unique_ptr<URLCheckerI> createURLChecker() const { return factory_->CreateURLChecker(); }
  std::unique_ptr<KeywordMatcherI> createKeywordMatcher() const {
    return factory_->CreateKeywordMatcher();
  }

 private:
  explicit CheckFactoryHandle(std::unique_ptr<CheckFactoryI> factory)
      : factory_(std::move(factory)) {}

  std::unique_ptr<CheckFactoryI> factory_;
};

}  // namespace um::easy
