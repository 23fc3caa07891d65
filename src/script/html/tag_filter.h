#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace qel {

// The tags and attributes that a script has asked for. A filter without entries reports all.
class TagFilter {
 public:
  struct Entry {
    std::string tag;
    std::optional<std::vector<std::string>> attributes;  // sorted; no list means all

    bool reports(std::string_view attribute) const;
  };

  // Reads nil, false or a filter table. Anything else raises an argument error, as does a bad
  // attribute name; a bad or repeated tag throws std::runtime_error.
  TagFilter(lua_State* L, int argument);

  // Null when the tag is not reported.
  const Entry* find(std::string_view tag) const;

 private:
  std::vector<Entry> entries_;  // sorted by tag
  Entry everything_;
};

}  // namespace qel
