/*
 * Rewrites a mask as symbols and stores the patterns that follow from it. Tokenising brings
 * wildcard runs into one fixed order, and the later tests on the end of a path rely on that. The
 * host is what precedes the first slash; it is normalised before the path, because dropping its
 * leading dot shifts everything after it. Optional parts are passed to the store as sizes, not as
 * separate symbol lists.
 */
#include "urldb/mask_patterns.h"

#include <algorithm>

namespace um::db::mask {
namespace {

using Symbols = std::span<const Symbol>;

constexpr Symbol kDot = '.';
constexpr Symbol kSlash = '/';
constexpr uint32_t kAnySubdomainSize = 2;  // "*."
constexpr uint32_t kAnySubpathSize = 2;    // "/*"
constexpr size_t kShortestHostWithHead = 3;

bool endsWith(Symbols symbols, std::initializer_list<Symbol> tail) {
  return symbols.size() >= tail.size() && std::ranges::equal(symbols.last(tail.size()), tail);
}

bool isOnly(Symbols symbols, Symbol symbol) { return symbols.size() == 1 && symbols[0] == symbol; }

size_t hostSizeOf(Symbols symbols) {
  return static_cast<size_t>(std::ranges::find(symbols, kSlash) - symbols.begin());
}

// Keeps ANY_RUN last in its run of wildcards: "*?" becomes ANY_ONE, ANY_RUN, and a second '*' adds
// nothing.
void appendWildcard(Symbol wildcard, std::vector<Symbol>& symbols) {
  if (!endsWith(symbols, {ANY_RUN})) {
    symbols.push_back(wildcard);
  } else if (wildcard == ANY_ONE) {
    symbols.insert(symbols.end() - 1, ANY_ONE);
  }
}

// Drops a leading '.'. Answers the size of the optional head.
uint32_t normaliseHost(std::vector<Symbol>& symbols) {
  const size_t sizeWithSlash = std::min(hostSizeOf(symbols) + 1, symbols.size());
  // Also makes sure that the first two symbols exist. A slash after the host counts, so ".ab" and
  // ".a/" lose their dot and ".a" keeps it.
  if (sizeWithSlash < kShortestHostWithHead) return 0;
  if (symbols[0] == kDot) {
    symbols.erase(symbols.begin());
    return 0;
  }
  return symbols[0] == ANY_RUN && symbols[1] == kDot ? kAnySubdomainSize : 0;
}

// Makes the path cover what lies below it. Answers the size of the optional suffix.
uint32_t normalisePath(std::vector<Symbol>& symbols, size_t pathStart) {
  const Symbols path = Symbols(symbols).subspan(pathStart);
  // "a.b/" ends up here, and so does "a.b", to which the caller has added a slash.
  if (path.empty() || isOnly(path, kSlash)) {
    symbols.resize(pathStart);
    symbols.push_back(ANY_RUN);
    return 0;
  }
  if (endsWith(path, {ANY_RUN, kSlash, ANY_RUN})) {
    symbols.resize(symbols.size() - kAnySubpathSize);
    return 0;
  }
  if (endsWith(path, {kSlash, ANY_RUN})) return kAnySubpathSize;
  if (endsWith(path, {ANY_RUN}) || endsWith(path, {ANY_RUN, kSlash})) return 0;
  if (!endsWith(path, {kSlash})) symbols.push_back(kSlash);
  symbols.push_back(ANY_RUN);
  return kAnySubpathSize;
}

}  // namespace

void TokenizeMask(std::string_view mask, std::vector<Symbol>& symbols) {
  symbols.clear();
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '*' || mask[i] == '?') {
      appendWildcard(mask[i] == '*' ? ANY_RUN : ANY_ONE, symbols);
      continue;
    }
    // An escaped wildcard becomes a literal. A backslash at the very end has nothing to escape and
    // stands for itself.
    if (mask[i] == '\\' && i + 1 < mask.size()) ++i;
    symbols.push_back(static_cast<uint8_t>(mask[i]));
  }
}

bool isHostMask(Symbols symbols) {
  // "*.a.b" qualifies with two dots and one ANY_RUN; "a.b" has one dot and does not.
  const auto count = [&](Symbol symbol) { return std::ranges::count(symbols, symbol); };
  return count(kSlash) == 0 && count(ANY_ONE) == 0 && count(kDot) >= 2 && count(ANY_RUN) <= 2;
}

void addMaskPatterns(std::vector<Symbol>& symbols, uint32_t maskIndex, PatternStore& patterns) {
  if (symbols.empty()) return;
  // Has to be asked first: the steps below may drop a dot or append a slash, and both are counted.
  const bool hostMask = isHostMask(symbols);
  const uint32_t head = normaliseHost(symbols);
  const size_t hostSize = hostSizeOf(symbols);
  if (hostSize == symbols.size()) symbols.push_back(kSlash);
  const uint32_t suffix = normalisePath(symbols, hostSize + 1);

  // "Any path" includes none at all, and such a URL has no '/' after its host.
  const Symbols host = Symbols(symbols).first(hostSize);
  if (!host.empty() && isOnly(Symbols(symbols).subspan(hostSize + 1), ANY_RUN)) {
    patterns.add(host, maskIndex, {.head = head});
    if (hostMask || endsWith(host, {ANY_RUN})) return;
  }
  patterns.add(symbols, maskIndex, {.head = head, .suffix = suffix});
}

}  // namespace um::db::mask
