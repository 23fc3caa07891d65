#pragma once

#include <string>
#include <string_view>

namespace qel {

// How a text is escaped to stand in a page.
enum class EscapeMode {
  kNone = 0,
  kUrl = 1,         // a form field
  kJson = 2,        // a JSON string
  kDoubleJson = 3,  // a JSON string inside a JSON string
};

std::string escape(std::string_view text, EscapeMode mode);

}  // namespace qel
