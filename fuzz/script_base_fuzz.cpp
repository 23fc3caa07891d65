// The chunk records of a script base. The sources are never run: scripts may touch files.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "storage/script_base.h"
#include "support/script_base_writer.h"

using namespace qel;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string pending;
  std::vector<std::string> sources;
  if (!readScriptBase(fuzz::textOf(data, size), pending, sources)) {
    require(sources.empty() && pending.empty(), "damaged content gives nothing");
    return 0;
  }

  constexpr size_t kOtherChunkSize = 7;
  const std::string recut =
      test::scriptBase(sources, kOtherChunkSize) + test::chunkRecord(pending, false);
  std::string pendingAgain;
  std::vector<std::string> sourcesAgain;
  require(readScriptBase(recut, pendingAgain, sourcesAgain) && sourcesAgain == sources &&
              pendingAgain == pending,
          "the scripts do not depend on where the records are cut");
  return 0;
}
