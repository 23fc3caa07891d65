#include "api/read_back.h"

#include <http_parser.h>

namespace qel::test {
namespace {

struct Reading {
  std::string body;
  int messages = 0;
};

}  // namespace

ReadBack readBack(std::string_view message) {
  http_parser_settings settings{};
  settings.on_body = [](http_parser* parser, const char* bytes, size_t length) {
    static_cast<Reading*>(parser->data)->body.append(bytes, length);
    return 0;
  };
  settings.on_message_complete = [](http_parser* parser) {
    ++static_cast<Reading*>(parser->data)->messages;
    http_parser_pause(parser, 1);
    return 0;
  };

  Reading reading;
  http_parser parser;
  http_parser_init(&parser, HTTP_BOTH);
  parser.data = &reading;
  const size_t used = http_parser_execute(&parser, &settings, message.data(), message.size());
  if (HTTP_PARSER_ERRNO(&parser) == HPE_OK) http_parser_execute(&parser, &settings, nullptr, 0);

  ReadBack read{.error = {},
                .header = std::string(message.substr(0, message.find("\r\n\r\n") + 2)),
                .body = reading.body};
  if (reading.messages != 1) {
    read.error = std::string("no whole message: ") + http_errno_name(HTTP_PARSER_ERRNO(&parser));
  } else if (used != message.size()) {
    read.error = "bytes after the end of the message";
  }
  return read;
}

}  // namespace qel::test
