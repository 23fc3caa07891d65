// The arguments of QELAnalyser::results. They come in two groups: what to examine, and what to
// expect of it. Each is named by a letter; a letter that its group does not know takes no argument.
#pragma once

#include <cstdarg>
#include <string_view>

namespace qel {

inline constexpr int kCheckPassed = 0;
inline constexpr int kCheckFailed = -1;

class SelfCheck {
 public:
  template <class T>
  struct Argument {
    char letter;
    T value = {};
  };

  // Reads the first group: 'c' the content, 't' the type of check, and last 'd' the content's size.
  SelfCheck(const char* letters, va_list arguments) : letters_(letters) {
    va_copy(arguments_, arguments);
    const size_t lastOfGroup = letters_.find('d');
    const std::string_view group =
        letters_.substr(0, lastOfGroup == letters_.npos ? lastOfGroup : lastOfGroup + 1);
    letters_.remove_prefix(group.size());

    Argument<const char*> content{'c'}, type{'t'};
    Argument<int> size{'d'};
    read(group, content, type, size);
    if (content.value && size.value > 0)
      content_ = {content.value, static_cast<size_t>(size.value)};
    if (type.value) type_ = type.value;
  }
  ~SelfCheck() { va_end(arguments_); }
  SelfCheck(const SelfCheck&) = delete;
  SelfCheck& operator=(const SelfCheck&) = delete;

  std::string_view content() const { return content_; }
  std::string_view type() const { return type_; }

  // Reads the second group, once.
  template <class... T>
  void readExpected(Argument<T>&... expected) {
    read(letters_, expected...);
  }

 private:
  template <class... T>
  void read(std::string_view group, Argument<T>&... known) {
    for (const char letter : group) (readIfNamed(letter, known), ...);
  }

  template <class T>
  void readIfNamed(char letter, Argument<T>& argument) {
    if (letter == argument.letter) argument.value = va_arg(arguments_, T);
  }

  std::string_view letters_;
  va_list arguments_;
  std::string_view content_;
  std::string_view type_;
};

}  // namespace qel
