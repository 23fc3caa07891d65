#include "pipeline/detectors/header_fields.h"

#include "pipeline/text_scan.h"

namespace qel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool takeFieldName(std::string_view& line, std::string_view name) {
  if (!takePrefix(line, name) || !takeAfterGap(line, isAsciiBlank, ":")) return false;
  takeWhile(line, isAsciiBlank);
  return true;
}

bool isAllBlank(std::string_view text) { return std::ranges::all_of(text, isAsciiBlank); }

// Takes the type and the semicolon that may follow it.
std::string_view takeType(std::string_view& value) {
  const std::string_view type =
      takeWhile(value, [](char c) { return c != ';' && !isAsciiBlank(c); });
  takeAfterGap(value, isAsciiBlank, ";");
  return type;
}

// Takes the type and the parameter's name, which may be glued to it, and answers the type.
std::optional<std::string_view> takeTypeBefore(std::string_view& value,
                                               std::string_view parameter) {
  const std::string_view whole = value;
  std::string_view type = takeType(value);
  if (takeAfterGap(value, isAsciiBlank, parameter)) return type;
  for (; !type.empty(); type.remove_suffix(1)) {
    value = whole.substr(type.size());
    if (takeSuffix(type, parameter)) return type;
  }
  return std::nullopt;
}

std::optional<MediaType> scanTypeWithCharset(std::string_view value) {
  const auto type = takeTypeBefore(value, "charset=");
  if (!type) return std::nullopt;
  takePrefix(value, "\"");
  const std::string_view charset = takeWhile(value, [](char c) { return c != '"' && c != '\r'; });
  takePrefix(value, "\"");
  if (!isAllBlank(value)) return std::nullopt;
  return MediaType{*type, charset};
}

}  // namespace

std::optional<MediaType> scanContentType(std::string_view line) {
  if (!takeSuffix(line, kLineEnd) || !takeFieldName(line, "content-type")) return std::nullopt;
  if (const auto withCharset = scanTypeWithCharset(line)) return withCharset;

  const std::string_view type = takeType(line);
  if (type.find('\r') != type.npos || !isAllBlank(line)) return std::nullopt;
  return MediaType{type, std::nullopt};
}

std::optional<std::string_view> scanMultipartType(std::string_view line) {
  if (!takeFieldName(line, "content-type")) return std::nullopt;
  return takeTypeBefore(line, "boundary=");
}

std::optional<std::string_view> scanContentLength(std::string_view line) {
  if (!takeSuffix(line, kLineEnd) || !takeFieldName(line, "content-length")) return std::nullopt;
  const std::string_view value = takeWhile(line, [](char c) { return !isAsciiBlank(c); });
  if (!isAllBlank(line)) return std::nullopt;
  return value;
}

}  // namespace qel
