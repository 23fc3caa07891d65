// The 16-bit units that the tokenizers read.
#pragma once

#include <cassert>
#include <string_view>
#include <utility>

namespace ap {

constexpr bool isSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }
constexpr bool isQuote(char16_t unit) { return unit == u'"' || unit == u'\''; }

constexpr char16_t toLower(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit;
}

// Where a state gathers text, a tag name or a string literal.
class UnitBuffer {
 public:
  static constexpr size_t kCapacity = 1024;

  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == kCapacity; }
  std::u16string_view view() const { return {units_, count_}; }

  void append(char16_t unit) {
    assert(!full());
    units_[count_++] = unit;
  }

  // Empties the buffer before a handler sees the units, so one that throws cannot leave it full.
  // The view lasts until the next append.
  std::u16string_view take() { return {units_, std::exchange(count_, 0)}; }

 private:
  size_t count_ = 0;
  char16_t units_[kCapacity];
};

}  // namespace ap
