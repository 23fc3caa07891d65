// The SQZE reader. The input is tried three ways: as a container; as an unpacked size and a token
// stream, behind a sound header so that the CRC lets it through; and as content to pack and unpack.
#include <string>

#include "fuzz_input.h"
#include "storage/little_endian.h"
#include "storage/sqze.h"
#include "support/sqze_writer.h"

using namespace qel;
using fuzz::require;

namespace {

void decodeStream(uint32_t claimedSize, std::string_view packed) {
  constexpr size_t kMaxExpansion = 80;
  constexpr size_t kSlack = 512;
  std::string content;
  const bool unpacked = unsqueeze(test::sqzeContainer(packed, claimedSize), content);
  require(unpacked == !content.empty(), "only success leaves content");
  require(content.size() <= claimedSize, "the content fits the claimed size");
  require(content.capacity() <= packed.size() * kMaxExpansion + kSlack,
          "memory follows the packed size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::textOf(data, size);
  std::string content;
  unsqueeze(input, content);

  if (size >= sizeof(uint32_t)) decodeStream(uint32At(input, 0), input.substr(sizeof(uint32_t)));

  unsqueeze(test::squeeze(input), content);
  require(content == input, "what was packed comes back");
  return 0;
}
