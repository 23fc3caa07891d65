/*
 * Builds a script base as plain concatenated records, each a length, a last flag and the text.
 * Every source ends in exactly one record with the flag set, which marks where the next script
 * begins.
 */
#include "support/script_base_writer.h"

#include "support/little_endian.h"

namespace qel::test {

std::string scriptBase(const std::vector<std::string>& sources, size_t chunkSize) {
  std::string content;
  for (std::string_view rest : sources) {
    // The strict comparison keeps the end of the source for the flagged record: 8192 bytes cut by
    // 4096 give two records, not an empty third. An empty source still gets one record, of length
    // 0. The chunk size must be positive, or nothing is ever removed.
    for (; rest.size() > chunkSize; rest.remove_prefix(chunkSize)) {
      content += chunkRecord(rest.substr(0, chunkSize), false);
    }
    content += chunkRecord(rest, true);
  }
  return content;
}

std::string chunkRecord(std::string_view text, bool last) {
  return le32(text.size()) + le32(last) + std::string(text);
}

std::string registeredScript(const std::string& id, const std::string& body,
                             const std::string& entryPoint, const std::string& type) {
  // The three answers go between single quotes unescaped, so they must hold no quote, backslash or
  // line break. The leading line break lets the body end in a line comment.
  return body + "\nfunction register() return '" + id + "', '" + type + "', '" + entryPoint +
         "' end\n";
}

}  // namespace qel::test
