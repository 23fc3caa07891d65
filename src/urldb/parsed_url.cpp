/*
 * Splits a URL in one parse whose actions store views and flags straight into the ParsedURL. The
 * host is then read again as a numeric address, which needs the finished host view. The views
 * point into the caller's text, which must outlive them.
 */
#include "urldb/parsed_url.h"

#include "urldb/grammar.h"
#include "urldb/parsed_ip.h"

namespace um {
namespace {

template <std::string_view ParsedURL::*kPart>
struct AssignFunc {
  void operator()(ParsedURL& url, std::string_view text) const { url.*kPart = text; }
};

template <ParsedURL::Flag kFlag>
struct SetPropertyFunc {
  void operator()(ParsedURL& url, std::string_view) const { url.flags |= kFlag; }
};

struct CountSlashFunc {
  void operator()(ParsedURL& url, std::string_view) const { ++url.slashCount; }
};

// Backtracking does not undo actions, so a part that may fail at its last byte is tried without
// them first.
template <typename Parser>
auto ifWhole(const Parser& parser) {
  // The trial consumes nothing, and the outer "!" lets the part be absent. Without the trial,
  // "my-host.com" would leave a scheme and kSchemeHasSign behind before the missing ':' is
  // noticed.
  return !(grammar::spirit::eps_p(grammar::spirit::no_actions_d[parser]) >> parser);
}

auto makeUrlGrammar() {
  using namespace grammar;
  using spirit::anychar_p, spirit::ch_p;
  using Url = ParsedURL;

  const auto sign = (ch_p('+') | '-')[SetPropertyFunc<Url::kSchemeHasSign>()];
  const auto scheme = (letter() >> *(letter() | digit() | sign))[AssignFunc<&Url::scheme>()];
  const auto schemePart = !scheme >> ':' >> *ch_p('/')[CountSlashFunc()];

  const auto plain = anychar_p - '/' - '?' - '#';
  const auto user = (*(plain - '@'))[AssignFunc<&Url::user>()];
  // "[::1]:80" keeps its brackets in the host; without a closing bracket, the second form stops at
  // the first ':'.
  const auto host = ('[' >> *(anychar_p - ']') >> ']' | *(plain - ':'))[AssignFunc<&Url::host>()];
  const auto portByte = digit() | plain[SetPropertyFunc<Url::kPortNotNumeric>()];
  const auto port = (*portByte)[AssignFunc<&Url::port>()];
  // The user ends at the first '@', so "a@b@c" has the host "b@c". An '@' after a '/', '?' or '#'
  // belongs to the rest.
  const auto authority = ifWhole((user >> '@')[SetPropertyFunc<Url::kHasUser>()]) >> host >>
                         !(':' >> port)[SetPropertyFunc<Url::kHasPort>()];

  return ifWhole(schemePart[SetPropertyFunc<Url::kHasScheme>()]) >>
         authority[AssignFunc<&Url::authority>()] >> (*anychar_p)[AssignFunc<&Url::rest>()];
}

}  // namespace

ParsedURL::ParsedURL(std::string_view url) {
  static const auto urlGrammar = makeUrlGrammar();
  if (!grammar::parse(urlGrammar, url, *this)) {
    flags |= kIncomplete;
  } else if (const ParsedIP ip(host); ip.isAddress()) {
    flags |= ip.isUnusual() ? kIpHost | kUnusualIpHost : kIpHost;
  }
}

}  // namespace um
