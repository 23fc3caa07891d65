// Reads the header fields that the detectors care about, each from one line with its line feed.
//
// Patterns define what counts as such a field, but a run of blanks takes them cubic time. These
// scans find the same in linear time; tests/pipeline/scans_test.cpp holds them to the patterns.
#pragma once

#include <optional>
#include <string_view>

namespace qel {

struct MediaType {
  std::string_view type;
  std::optional<std::string_view> charset;
};

// A Content-Type whose only parameter, if it has one, is the character set.
std::optional<MediaType> scanContentType(std::string_view line);

// The type of a Content-Type whose first parameter is a boundary.
std::optional<std::string_view> scanMultipartType(std::string_view line);

// The value of a Content-Length, as a view into the line.
std::optional<std::string_view> scanContentLength(std::string_view line);

}  // namespace qel
