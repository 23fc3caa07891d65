// The elements that have started and not yet ended.
//
// Every end tag asks whether its name is open. A walk down the stack would be quadratic on a page
// of many open tags and many stray ends, so the stack counts its entries by name. It counts them
// late, only when a name is not on top: a well-formed page pays next to nothing, and no entry is
// counted twice. The counts are in a tree, because a page could choose names that collide in a
// hash table.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "script/html/tag_rules.h"

namespace qel {

struct OpenTag {
  std::string name;
  const ImpliedEndRule* rule;  // null when the tag has none
};

class OpenTagStack {
 public:
  bool empty() const { return tags_.empty(); }
  const OpenTag& top() const { return tags_.back(); }

  void push(std::string_view name);
  void pop();
  bool holds(std::string_view name);

 private:
  std::vector<OpenTag> tags_;
  std::map<std::string, size_t, std::less<>> counts_;  // never holds a zero
  size_t counted_ = 0;                                 // entries in counts_, from the bottom
};

}  // namespace qel
