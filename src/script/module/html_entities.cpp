#include "script/module/html_entities.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>

#include "engine/ascii.h"
#include "script/module/html_entity_table.h"

namespace qel {
namespace {

static_assert(std::ranges::is_sorted(HtmlEntityTable, {}, &HtmlEntity::name));

constexpr uint32_t kNoCharacter = 0;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

struct Decoded {
  uint32_t codePoint = kNoCharacter;
  std::string_view rest = {};  // what follows the digits of a numeric reference
};

Decoded findNamedEntity(std::string_view name) {
  const auto* entity = std::ranges::lower_bound(HtmlEntityTable, name, {}, &HtmlEntity::name);
  if (entity == std::end(HtmlEntityTable) || entity->name != name) return {};
  return {entity->codePoint};
}

Decoded parseNumber(std::string_view digits, int base) {
  uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc() || value > kLastCodePoint) return {};
  return {value, digits.substr(end - digits.data())};
}

Decoded parseHexReference(std::string_view name) { return parseNumber(name.substr(2), 16); }
Decoded parseDecimalReference(std::string_view name) { return parseNumber(name.substr(1), 10); }

Decoded decodeName(std::string_view name) {
  if (startsWithNoCase(name, "#x")) return parseHexReference(name);
  if (name.starts_with('#')) return parseDecimalReference(name);
  return findNamedEntity(name);
}

// Surrogates are encoded like any other value.
void encodeUtf8(uint32_t codePoint, std::string& out) {
  char bytes[U8_MAX_LENGTH];
  size_t size = 0;
  U8_APPEND_UNSAFE(bytes, size, codePoint);
  out.append(bytes, size);
}

// `reference` includes its '&' and its ';'.
void appendReference(std::string_view reference, std::string& out) {
  const Decoded decoded = decodeName(reference.substr(1, reference.size() - 2));
  if (decoded.codePoint == kNoCharacter) {
    out += reference;
    return;
  }
  encodeUtf8(decoded.codePoint, out);
  if (!decoded.rest.empty()) out.append(decoded.rest).push_back(';');
}

}  // namespace

std::string decodeHtmlEntities(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (;;) {
    const size_t open = text.find('&');
    const size_t close = text.find(';', open);
    if (close == text.npos) break;
    decoded += text.substr(0, open);
    appendReference(text.substr(open, close + 1 - open), decoded);
    text.remove_prefix(close + 1);
  }
  decoded += text;
  return decoded;
}

}  // namespace qel
