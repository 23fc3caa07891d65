// The post pass: however a stream is split, its header block comes out the same, and its body
// either as it was or in well-formed chunks.
#include "fuzz_input.h"
#include "http_fuzz.h"
#include "support/http_messages.h"

using namespace qel;
using namespace qel::fuzz;

namespace {

// What follows the first line of at most two bytes.
std::string_view bodyOf(std::string_view message) {
  while (takeLine(message).size() > 1) {
  }
  return message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view stream = textOf(data, size);
  const std::string_view sizes = takeLine(stream);

  const auto whole = runPass(HttpFilterPostProcess, cutIntoPieces(stream, "")).output;
  const auto split = runPass(HttpFilterPostProcess, cutIntoPieces(stream, sizes)).output;
  require(whole && split, "the post pass does not fail");

  const std::string_view header(whole->data(), whole->size() - bodyOf(*whole).size());
  require(split->starts_with(header), "the split does not matter to the header");
  const std::string_view body = bodyOf(*split);
  const bool framed = header.find("Transfer-Encoding: chunked\r\n") != std::string_view::npos;
  require(body == bodyOf(stream) || (framed && test::unchunked(body) == bodyOf(stream)),
          "the body is kept");
  return 0;
}
