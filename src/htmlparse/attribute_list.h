#pragma once

#include <string_view>
#include <vector>

namespace ap {

struct Attribute {
  std::u16string_view name;   // with A to Z lowered
  std::u16string_view value;  // as written, quotes included
};

// The attributes of one tag. Names and values lie end to end in one buffer that serves tag after
// tag, so an attribute costs no allocation. After them comes the current text: the name or value
// that is still being read.
class AttributeList {
 public:
  size_t size() const { return ends_.size(); }

  Attribute operator[](size_t index) const {
    const Ends& ends = ends_[index];
    return {between(startOf(index), ends.name), between(ends.name, ends.value)};
  }

  void clear() {
    units_.clear();
    ends_.clear();
  }

  std::u16string_view currentText() const { return between(startOf(size()), units_.size()); }
  void appendToCurrentText(char16_t unit) { units_.push_back(unit); }
  void dropLastUnit() { units_.pop_back(); }

  // The current text becomes the name of a new attribute, or the value of the last one.
  void startAttribute() { ends_.push_back({units_.size(), units_.size()}); }
  void setValue() { ends_.back().value = units_.size(); }

 private:
  struct Ends {
    size_t name;
    size_t value;
  };

  size_t startOf(size_t index) const { return index == 0 ? 0 : ends_[index - 1].value; }

  std::u16string_view between(size_t begin, size_t end) const {
    return {units_.data() + begin, end - begin};
  }

  std::vector<char16_t> units_;
  std::vector<Ends> ends_;
};

}  // namespace ap
