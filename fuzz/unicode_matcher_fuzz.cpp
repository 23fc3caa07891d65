// find, match, gmatch and gsub of both Unicode string modules.
//
// The input is a byte for the start position, then a pattern, a replacement and a subject, each
// ended by a line break. Decoded, they must give the same positions in both modules; taken as raw
// UTF-16 they bring in lone surrogates.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "icu_lua/unicode_state.h"

namespace {

constexpr size_t kMaxPatternBytes = 96;
constexpr size_t kMaxSubjectBytes = 300;
constexpr uint64_t kMaxAttempts = 200'000;

constexpr std::string_view kChecks = R"lua(
  local function outline(ok, ...)
    local kept = {...}
    for i, value in ipairs(kept) do
      if ok and type(value) ~= 'number' then kept[i] = '-' end
    end
    return table.concat(kept, ' ')
  end

  local function search(M, s, p, r, init)
    return table.concat({
      outline(pcall(M.find, s, p, init)),
      outline(pcall(M.match, s, p, init)),
      outline(pcall(function() return all(M.gmatch(s, p)) end)),
      outline(pcall(M.gsub, s, p, r, init)),
      outline(pcall(M.gsub, s, p, function(first) return first end)),
    }, '; ')
  end

  local function raw(bytes) return U.fromraw(bytes:sub(1, #bytes - #bytes % 2)) end

  function check(init)
    search(U, raw(subject), raw(pattern), raw(replacement), init)
    U.find(raw(subject), raw(pattern), init, true)
    local narrow = search(utf8, subject, pattern, replacement, init)
    local wide = search(U, U(subject), U(pattern), U(replacement), init)
    assert(narrow == wide, narrow .. '\n' .. wide)
    local ok, copy = pcall(utf8.gsub, subject, pattern, '%0')
    assert(not ok or copy == subject, 'gsub changed the text')
  end
)lua";

std::string_view takeLine(std::string_view& input) {
  const std::string_view line = input.substr(0, input.find('\n'));
  input.remove_prefix(std::min(line.size() + 1, input.size()));
  return line;
}

// Backtracking takes exponential time by its nature, so the more quantifiers a pattern may hold,
// the shorter its subject is: q of them can share out n characters in C(n + q, q) ways.
size_t affordableLength(std::string_view pattern) {
  constexpr std::string_view kQuantifiers = "*+-?";
  // One more for the search for a start, and one for a scan like that of %b.
  const uint64_t choices = 2 + std::count_if(pattern.begin(), pattern.end(), [&](char c) {
                             return kQuantifiers.find(c) != kQuantifiers.npos;
                           });
  size_t length = 0;
  for (uint64_t ways = 1; length < kMaxSubjectBytes; ++length) {
    ways = ways * (length + 1 + choices) / (length + 1);
    if (ways > kMaxAttempts) break;
  }
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qel::test::UnicodeState lua;
  static const std::string loaded = lua.run(kChecks);
  if (size == 0) return 0;

  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view pattern = takeLine(input).substr(0, kMaxPatternBytes);
  lua.set("pattern", pattern);
  lua.set("replacement", takeLine(input).substr(0, kMaxPatternBytes));
  lua.set("subject", input.substr(0, affordableLength(pattern)));

  const std::string failure =
      loaded + lua.run("check(" + std::to_string(static_cast<int8_t>(data[0])) + ")");
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
