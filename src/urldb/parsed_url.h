#pragma once

#include <cstdint>
#include <string_view>

namespace um {

// A URL split into views of its text, with nothing decoded:
//
//   [[scheme] ':' {'/'}] [user '@'] host [':' port] rest
//
// A scheme has no '.', so "a.b:80" is a host and a port, but "a:80" is a scheme and a host.
struct ParsedURL {
  enum Flag : uint32_t {
    kHasScheme = 1,
    kSchemeHasSign = 2,
    kHasUser = 4,
    kHasPort = 8,
    kPortNotNumeric = 16,
    kIpHost = 32,
    kUnusualIpHost = 64,
    kIncomplete = 128,  // the grammar did not cover the whole text
  };

  explicit ParsedURL(std::string_view url);

  bool has(Flag flag) const { return (flags & flag) != 0; }

  std::string_view scheme;
  std::string_view authority;
  std::string_view user;
  std::string_view host;
  std::string_view port;
  std::string_view rest;
  uint32_t slashCount = 0;
  uint32_t flags = 0;
};

}  // namespace um
