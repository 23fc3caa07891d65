// The one way to the host's log callback.
//
// The callback is variadic, so nothing but this wrapper makes "%d" get an int and "%s" a
// terminated, non-null text. A format that does not fit its arguments does not compile.
#pragma once

#include <qelengine/qelengine.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace qel {

// What an argument is logged as: a LogNumber fills "%d" or "%x", a LogText fills "%s".
struct LogNumber {};
struct LogText {};

template <class T>
using LogKind = std::conditional_t<std::is_integral_v<T> || std::is_enum_v<T>, LogNumber, LogText>;

// A format, checked against the kinds of its arguments. Tables of messages hold these.
template <class... Kinds>
class LogFormat {
 public:
  consteval LogFormat(const char* text) : text_(text) {
    const bool isNumber[] = {std::is_same_v<Kinds, LogNumber>..., false};
    size_t used = 0;
    for (; *text != '\0'; ++text) {
      if (*text != '%') continue;
      const char conversion = *++text;
      if (used == sizeof...(Kinds)) throw "too few arguments";
      const bool fits =
          isNumber[used++] ? conversion == 'd' || conversion == 'x' : conversion == 's';
      if (!fits) throw "an argument does not fit its conversion";
    }
    if (used != sizeof...(Kinds)) throw "too many arguments";
  }

  const char* text() const { return text_; }

 private:
  const char* text_;
};

template <class... Args>
using LogFormatFor = std::type_identity_t<LogFormat<LogKind<Args>...>>;

// Cheap to copy. Without a callback it logs nothing. Only a std::string_view argument allocates,
// so a line without one is safe in a destructor and when memory has run out.
class Logger {
 public:
  Logger() = default;
  explicit Logger(QEL_LogCallback callback) : callback_(callback) {}

  QEL_LogCallback callback() const { return callback_; }

  template <class... Args>
  void write(QEL_LogLevel level, LogFormatFor<Args...> format, const Args&... args) const {
    if (callback_) callback_(level, format.text(), vararg(terminated(args))...);
  }

  template <class... Args>
  void critical(LogFormatFor<Args...> format, const Args&... args) const {
    write(QEL_LOG_CRITICAL, format, args...);
  }
  template <class... Args>
  void error(LogFormatFor<Args...> format, const Args&... args) const {
    write(QEL_LOG_ERROR, format, args...);
  }
  template <class... Args>
  void warning(LogFormatFor<Args...> format, const Args&... args) const {
    write(QEL_LOG_WARNING, format, args...);
  }
  template <class... Args>
  void info(LogFormatFor<Args...> format, const Args&... args) const {
    write(QEL_LOG_INFO, format, args...);
  }
  template <class... Args>
  void debug(LogFormatFor<Args...> format, const Args&... args) const {
    write(QEL_LOG_DEBUG, format, args...);
  }
  template <class... Args>
  void trace(LogFormatFor<Args...> format, const Args&... args) const {
    write(QEL_LOG_TRACE, format, args...);
  }

 private:
  template <class T>
  static const T& terminated(const T& value) {
    return value;
  }
  static std::string terminated(std::string_view text) { return std::string(text); }

  template <class T, class = std::enable_if_t<std::is_same_v<LogKind<T>, LogNumber>>>
  static int vararg(T number) {
    return static_cast<int>(number);
  }
  static const char* vararg(const char* text) { return text ? text : "(null)"; }
  static const char* vararg(const std::string& text) { return text.c_str(); }

  QEL_LogCallback callback_ = nullptr;
};

}  // namespace qel
