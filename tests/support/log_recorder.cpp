#include "support/log_recorder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace qel::test {
namespace {

thread_local LogRecorder* innermost = nullptr;

}  // namespace

int silentLog(int, const char*, ...) { return 0; }

LogRecorder::LogRecorder() : outer_(std::exchange(innermost, this)) {}

LogRecorder::~LogRecorder() { innermost = outer_; }

int LogRecorder::callback(int level, const char* format, ...) {
  if (!innermost) return 0;
  va_list args;
  va_start(args, format);
  std::string text(std::vsnprintf(nullptr, 0, format, args), '\0');
  va_end(args);
  va_start(args, format);
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  innermost->lines_.push_back({level, std::move(text)});
  return 0;
}

bool LogRecorder::has(int level, std::string_view text) const {
  return std::ranges::any_of(
      lines_, [&](const Line& line) { return line.level == level && line.text == text; });
}

size_t LogRecorder::count(std::string_view fragment) const {
  return std::ranges::count_if(
      lines_, [&](const Line& line) { return line.text.find(fragment) != std::string::npos; });
}

std::string LogRecorder::text() const {
  std::string all;
  for (const Line& line : lines_) all += line.text;
  return all;
}

}  // namespace qel::test
