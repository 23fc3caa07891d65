#pragma once

#include <stdexcept>

namespace ap {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ap
