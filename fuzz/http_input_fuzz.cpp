// The input pass: any stream gives the same output in pieces as it does whole, and any bytes come
// back from being the body of a gzip, chunked response.
#include "fuzz_input.h"
#include "http_fuzz.h"
#include "support/http_messages.h"

using namespace qel;
using namespace qel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view stream = textOf(data, size);
  const std::string_view sizes = takeLine(stream);

  const PassResult whole = runPass(HttpFilterProcess, cutIntoPieces(stream, ""));
  const PassResult split = runPass(HttpFilterProcess, cutIntoPieces(stream, sizes));
  // Damaged chunk framing has no code of its own, and costs the rest of the piece it is in.
  if (!whole.dechunked) require(whole.output == split.output, "the split does not matter");

  const std::string status = "HTTP/1.1 200 OK\r\n";
  const std::string message = status +
                              "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
                              test::chunked(test::gzip(stream), 1 + sizes.size());
  const PassResult decoded = runPass(HttpFilterProcess, cutIntoPieces(message, sizes));
  require(decoded.output == status + "\r\n" + std::string(stream), "a body is decoded to itself");
  return 0;
}
