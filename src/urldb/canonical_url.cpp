#include "urldb/canonical_url.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace um {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kSkippedLabel = "www.";
constexpr std::string_view kEncodedPrefix = "%u00";
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr size_t kEscapeSize = 3;  // "%41"

// What each decoded byte is written as.
constexpr char kEncoded = 0;
constexpr std::array<char, 256> kSpelling = [] {
  std::array<char, 256> spelling{};
  for (char c = '!'; c <= '~'; ++c) spelling[c] = c;
  for (char c = 'A'; c <= 'Z'; ++c) spelling[c] = static_cast<char>(c - 'A' + 'a');
  for (const char c : std::string_view("\"#<>@[]^`{|}")) spelling[c] = kEncoded;
  return spelling;
}();

uint8_t takeDecodedByte(std::string_view& raw) {
  if (raw.front() == '%' && raw.size() >= kEscapeSize) {
    const char* const end = raw.data() + kEscapeSize;
    if (uint8_t byte = 0; std::from_chars(raw.data() + 1, end, byte, 16).ptr == end) {
      raw.remove_prefix(kEscapeSize);
      return byte;
    }
  }
  const auto byte = static_cast<uint8_t>(raw.front());
  raw.remove_prefix(1);
  return byte;
}

std::string_view before(char stop, std::string_view text) {
  return text.substr(0, text.find(stop));
}

}  // namespace

CanonicalUrl::CanonicalUrl(std::string_view host, std::string_view rest) {
  rest = before('#', before('?', rest));
  buffer_.reserve(host.size() + rest.size());
  appendHost(host);
  appendPath(rest);
}

CanonicalUrl CanonicalUrl::withHost(std::string_view host) const {
  CanonicalUrl url(host, {});
  url.buffer_ += path();
  return url;
}

void CanonicalUrl::append(std::string_view raw) {
  while (!raw.empty()) {
    const uint8_t byte = takeDecodedByte(raw);
    if (kSpelling[byte] != kEncoded) {
      buffer_ += kSpelling[byte];
    } else {
      buffer_ += kEncodedPrefix;
      buffer_ += {kHexDigits[byte / 16], kHexDigits[byte % 16]};
    }
  }
}

void CanonicalUrl::appendHost(std::string_view host) {
  while (host.ends_with('.')) host.remove_suffix(1);
  append(host);
  if (buffer_.starts_with(kSkippedLabel)) hostSkip_ = kSkippedLabel.size();
  hostSize_ = text().size();
}

void CanonicalUrl::appendPath(std::string_view rest) {
  while (rest.starts_with("//")) rest.remove_prefix(1);
  append(rest);
  if (path().ends_with('/')) buffer_.pop_back();
}

CanonicalUrl::Variants CanonicalUrl::variants() const {
  const std::string_view hostAlone = path().empty() ? std::string_view() : host();
  Variants variants;
  for (const std::string_view variant : {text(), directory(), hostAlone, lastTwoLabels()}) {
    if (!variant.empty()) variants.push_back(variant);
  }
  return variants;
}

// A '?' can only have been written as "%3F", yet what follows it still counts as a query.
std::string_view CanonicalUrl::directory() const {
  const size_t slash = before('?', text()).rfind('/');
  if (slash == npos || slash == hostSize_ || slash == text().size() - 1) return {};
  return text().substr(0, slash);
}

// A dot in the host's first byte parts no labels.
std::string_view CanonicalUrl::lastTwoLabels() const {
  const size_t lastDot = host().rfind('.');
  if (lastDot == npos || lastDot == 0) return {};
  const size_t dot = host().rfind('.', lastDot - 1);
  if (dot == npos || dot == 0) return {};
  return host().substr(dot + 1);
}

}  // namespace um
