#include "engine/stream_kind.h"

namespace qel {
namespace {

constexpr size_t kFewestTellingBytes = 8;

constexpr struct {
  std::string_view prefix;
  StreamKind kind;
} StreamKindTable[] = {
    {"HTTP/1.0", kStreamResponse10},    {"HTTP/1.1", kStreamResponse11},
    {"<html", kStreamResponseBody},     {"<HTML", kStreamResponseBody},
    {"<!DOCTYPE", kStreamResponseBody}, {"POST ", kStreamPostRequest},
    {"GET ", kStreamGetRequest},
};

}  // namespace

StreamKind detectHttpKind(std::string_view start) {
  if (start.size() < kFewestTellingBytes) return kStreamResponseBody;
  for (const auto& row : StreamKindTable) {
    if (start.starts_with(row.prefix)) return row.kind;
  }
  return kStreamResponseBody;
}

}  // namespace qel
