/*
 * Matches a host against a grammar whose actions collect its parts as views, then checks that each
 * number fits the bytes it stands for. The grammar settles the notation, the second step the
 * range.
 */
#include "urldb/parsed_ip.h"

#include <charconv>
#include <cstdint>

#include "urldb/grammar.h"

namespace um {
namespace {

constexpr std::string_view kHexPrefix = "0x";

bool fits(std::string_view part, size_t bytes) {
  const int base = part.starts_with(kHexPrefix) ? 16 : part.starts_with('0') ? 8 : 10;
  // from_chars takes no "0x" itself.
  if (base == 16) part.remove_prefix(kHexPrefix.size());
  uint64_t value = 0;
  const auto read = std::from_chars(part.data(), part.data() + part.size(), value, base);
  // A number too long for 64 bits fails through read.ec.
  return read.ec == std::errc() && value >> (8 * bytes) == 0;
}

}  // namespace

struct ParsedIP::PushFunc {
  void operator()(ParsedIP& ip, std::string_view part) const {
    // A fifth part is counted but not kept, which lets partsFit() refuse it.
    if (ip.partCount_ < kAddressBytes) ip.parts_[ip.partCount_] = part;
    ++ip.partCount_;
  }
};

struct ParsedIP::SetExoFunc {
  void operator()(ParsedIP& ip, std::string_view) const { ip.hasUnusualPart_ = true; }
};

auto ParsedIP::makeGrammar() {
  using namespace grammar;
  const auto decimal = spirit::range_p('1', '9') >> *digit();
  const auto hexadecimal = spirit::ch_p('0') >> 'x' >> +hexDigit();
  const auto octal = '0' >> *spirit::range_p('0', '7');
  // Hexadecimal goes before octal, which would be content with the 0 of "0x1f".
  const auto part = (decimal | (hexadecimal | octal)[SetExoFunc()])[PushFunc()];
  return part % '.';
}

ParsedIP::ParsedIP(std::string_view host) {
  static const auto dottedNumber = makeGrammar();
  isAddress_ = grammar::parse(dottedNumber, host, *this) && partsFit();
}

bool ParsedIP::partsFit() const {
  if (partCount_ > kAddressBytes) return false;
  const size_t last = partCount_ - 1;
  for (size_t i = 0; i < last; ++i) {
    if (!fits(parts_[i], 1)) return false;
  }
  // In "127.1" the last part fills three bytes, so it may reach 16777215.
  return fits(parts_[last], kAddressBytes - last);
}

}  // namespace um
