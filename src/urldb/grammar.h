// Grammars that are built once and shared by all threads.
//
// Spirit's actions usually hold the object that they fill, which ties a grammar to one parse, and
// its `rule` and `grammar` classes allocate. Here a grammar is a plain constant expression whose
// actions hold no target. The scanner carries it, and calls each as action(target, matched text).
#pragma once

#include <boost/spirit/include/classic_core.hpp>
#include <string_view>

namespace um::grammar {

namespace spirit = boost::spirit::classic;

// Spirit's own character classes follow the host's locale.
inline auto digit() { return spirit::range_p('0', '9'); }
inline auto letter() { return spirit::range_p('a', 'z') | spirit::range_p('A', 'Z'); }
inline auto hexDigit() { return digit() | spirit::range_p('a', 'f') | spirit::range_p('A', 'F'); }

// Actions take the matched text, so a match need not carry a value along.
struct MatchLengthOnly : spirit::match_policy {
  template <typename Value>
  struct result {
    using type = spirit::match<>;
  };

  template <typename Value>
  spirit::match<> create_match(size_t length, const Value&, const char*, const char*) const {
    return spirit::match<>(length);
  }
};

template <typename Target>
struct ActOnTarget {
  Target* target;

  template <typename Action, typename Attribute>
  void do_action(const Action& action, Attribute&, const char* first, const char* last) const {
    action(*target, std::string_view(first, static_cast<size_t>(last - first)));
  }
};

// Answers whether the grammar covers the whole text.
template <typename Grammar, typename Target>
bool parse(const Grammar& grammar, std::string_view text, Target& target) {
  using Policies =
      spirit::scanner_policies<spirit::iteration_policy, MatchLengthOnly, ActOnTarget<Target>>;
  const char* position = text.data();
  const spirit::scanner<const char*, Policies> scanner(position, position + text.size(),
                                                       Policies({}, {}, {&target}));
  return grammar.parse(scanner) && scanner.at_end();
}

}  // namespace um::grammar
