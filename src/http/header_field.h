#pragma once

#include <optional>
#include <string_view>

#include "engine/ascii.h"

namespace qel {

// The trimmed value, when `line` is the header field `name`. The whole name must match, in any
// case: "Content-Length-Hint" is not "Content-Length".
constexpr std::optional<std::string_view> fieldValue(std::string_view line, std::string_view name) {
  if (!startsWithNoCase(line, name)) return std::nullopt;
  const size_t colon = line.find_first_not_of(" \t", name.size());
  if (colon == line.npos || line[colon] != ':') return std::nullopt;
  return trimmed(line.substr(colon + 1));
}

// Removes the first line from `block` and answers it, with its line feed if it has one.
constexpr std::string_view takeLine(std::string_view& block) {
  const size_t lineFeed = block.find('\n');
  const std::string_view line = block.substr(0, lineFeed == block.npos ? lineFeed : lineFeed + 1);
  block.remove_prefix(line.size());
  return line;
}

}  // namespace qel
