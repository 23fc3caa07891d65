#pragma once

#include <string>

namespace qel {

// Replaces `content` by the file's bytes. False, with `content` empty, when there are none.
bool readFile(const std::string& path, std::string& content);

// True for a file or a directory.
bool fileExists(const std::string& path);

}  // namespace qel
