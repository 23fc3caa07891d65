#pragma once

#include <string_view>

namespace qel {

// What a stream is, as the text that detector scripts see. Empty until the first chunk.
using StreamKind = std::string_view;

inline constexpr StreamKind kStreamResponse10 = "http/x-response-get-1-0";
inline constexpr StreamKind kStreamResponse11 = "http/x-response-get-1-1";
inline constexpr StreamKind kStreamResponseBody = "http/x-response-get";  // and all the unknown
inline constexpr StreamKind kStreamPostRequest = "http/x-request-post";
inline constexpr StreamKind kStreamGetRequest = "http/x-request-get";

constexpr bool isResponse(StreamKind kind) {
  return kind == kStreamResponse10 || kind == kStreamResponse11 || kind == kStreamResponseBody;
}

constexpr bool isRequest(StreamKind kind) {
  return kind == kStreamPostRequest || kind == kStreamGetRequest;
}

// Guesses from a stream's first bytes. The answer is one of the constants above.
StreamKind detectHttpKind(std::string_view start);

}  // namespace qel
