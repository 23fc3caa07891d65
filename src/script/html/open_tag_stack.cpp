#include "script/html/open_tag_stack.h"

namespace qel {

void OpenTagStack::push(std::string_view name) {
  tags_.push_back({std::string(name), impliedEndRule(name)});
}

void OpenTagStack::pop() {
  if (counted_ == tags_.size()) {
    const auto count = counts_.find(top().name);
    if (--count->second == 0) counts_.erase(count);
    --counted_;
  }
  tags_.pop_back();
}

bool OpenTagStack::holds(std::string_view name) {
  if (!empty() && top().name == name) return true;
  for (; counted_ < tags_.size(); ++counted_) ++counts_[tags_[counted_].name];
  return counts_.contains(name);
}

}  // namespace qel
