#pragma once

#include <string>
#include <string_view>

namespace qel::test {

// A message as an HTTP parser that is not ours reads it.
struct ReadBack {
  std::string error;  // empty for exactly one complete, well-formed message
  std::string header;
  std::string body;
};

ReadBack readBack(std::string_view message);

}  // namespace qel::test
