// Writes the content of script bases, as docs/format-script-base.md describes it. A base file is
// squeeze() of such content.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel::test {

// The sources in order, each cut into records of at most `chunkSize` bytes.
std::string scriptBase(const std::vector<std::string>& sources, size_t chunkSize = 4096);

// One record; `last` ends the script.
std::string chunkRecord(std::string_view text, bool last);

// `body` followed by a `register` function that gives these answers.
std::string registeredScript(const std::string& id, const std::string& body = "",
                             const std::string& entryPoint = "run",
                             const std::string& type = "script");

}  // namespace qel::test
