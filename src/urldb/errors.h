// The exceptions of the URL/keyword library.
#pragma once

#include <stdexcept>

namespace um {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Something is too large for the field that must hold it.
class OutOfRangeError : public Error {
 public:
  using Error::Error;
};

// An error that callers tell apart by its code alone.
template <typename Code>
class CodedError : public Error {
 public:
  explicit CodedError(Code code) : Error(""), code_(code) {}
  Code code() const { return code_; }

 private:
  Code code_;
};

namespace db {
enum class ErrorCode { kNotUfdb = 1, kBadFormat = 2 };
using Error = CodedError<ErrorCode>;

inline void requireFormat(bool holds) {
  if (!holds) throw Error(ErrorCode::kBadFormat);
}
}  // namespace db

namespace intl {
enum class FileIOCode { kReadFailed = 1, kShortRead = 2 };
using FileIOError = CodedError<FileIOCode>;
}  // namespace intl

}  // namespace um
