#pragma once

#include <string>

namespace qel {

// Empties a buffer and gives its memory back, so that one huge page does not weigh on a session
// for the rest of its life.
inline void release(std::string& buffer) { std::string().swap(buffer); }

}  // namespace qel
