// Pages made to drive a careless scanner into quadratic time.
#pragma once

#include <string>
#include <string_view>

namespace qel::bench {
namespace hostile {

// Stops short of the blank line, so that callers can add more headers. Each maker must begin with
// exactly these bytes, because the legacy benchmark cuts off this length and puts other headers in
// its place.
inline constexpr std::string_view kHeaderLines =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n";

// Adds whole pieces until the size is reached, so it may overshoot: "<a " with size 4 gives 6
// bytes. An empty piece with a size above zero would loop forever.
inline std::string repeated(std::string_view piece, size_t size) {
  std::string text;
  while (text.size() < size) text += piece;
  return text;
}

inline std::string inHead(const std::string& markup) {
  return std::string(kHeaderLines) + "\r\n<html><head>" + markup;
}

inline std::string inBody(const std::string& markup) { return inHead("</head><body>" + markup); }

inline std::string linkStarts(size_t size) { return inBody(repeated("<a ", size)); }

inline std::string metaStarts(size_t size) { return inHead(repeated("<meta ", size)); }

inline std::string unclosedLinks(size_t size) {
  return inBody(repeated("<a href=\"http://example.com/\">link ", size));
}

inline std::string noMarkup(size_t size) {
  return std::string(kHeaderLines) + "\r\n" + repeated("plain words ", size);
}

// No end tag matches any of the open elements. Size 20 gives two <div> and two </span>.
inline std::string strayEndTags(size_t size) {
  return inBody(repeated("<div>", size / 2) + repeated("</span>", size / 2));
}

inline std::string deepNesting(size_t size) {
  return inBody(repeated("<div>", size) + "</body></html>");
}

// The blank line that would end the headers never comes.
inline std::string endlessHeaders(size_t size) {
  return std::string(kHeaderLines) + repeated("X-Filler: value\r\n", size);
}

}  // namespace hostile

struct HostilePage {
  const char* name;
  std::string (*make)(size_t size);  // an HTTP response of about that many bytes
};

// The names become parts of benchmark and goal names, so they must be unique.
inline constexpr HostilePage kHostilePages[] = {
    {"link_starts", hostile::linkStarts},         {"meta_starts", hostile::metaStarts},
    {"unclosed_links", hostile::unclosedLinks},   {"no_markup", hostile::noMarkup},
    {"stray_end_tags", hostile::strayEndTags},    {"deep_nesting", hostile::deepNesting},
    {"endless_headers", hostile::endlessHeaders},
};

}  // namespace qel::bench
