#pragma once

#include <array>
#include <string_view>

namespace um {

// A host read as a numeric IPv4 address: one to four parts, each decimal, hexadecimal or octal,
// the last of which fills all the bytes that are left.
class ParsedIP {
 public:
  explicit ParsedIP(std::string_view host);

  bool isAddress() const { return isAddress_; }
  // Written other than as four decimal parts. A lone 0 counts as octal.
  bool isUnusual() const { return hasUnusualPart_ || partCount_ != kAddressBytes; }

 private:
  static constexpr size_t kAddressBytes = 4;

  struct PushFunc;
  struct SetExoFunc;

  static auto makeGrammar();
  bool partsFit() const;

  std::array<std::string_view, kAddressBytes> parts_;
  size_t partCount_ = 0;  // counts those beyond the array too
  bool hasUnusualPart_ = false;
  bool isAddress_ = false;
};

}  // namespace um
