#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel::test {

// A log callback that does nothing.
int silentLog(int level, const char* format, ...);

// Collects what LogRecorder::callback is given on this thread, for as long as it lives.
class LogRecorder {
 public:
  struct Line {
    int level;
    std::string text;
  };

  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  static int callback(int level, const char* format, ...);

  const std::vector<Line>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  // Whether exactly this line was logged at this level.
  bool has(int level, std::string_view text) const;
  // How many lines hold the fragment.
  size_t count(std::string_view fragment) const;
  // All lines, joined.
  std::string text() const;

 private:
  LogRecorder* outer_;
  std::vector<Line> lines_;
};

}  // namespace qel::test
