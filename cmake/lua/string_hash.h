// The hash of Lua's strings.
//
// Lua's own has no secret and skips most bytes of a long string, so a page could put all the pieces
// that a script cuts from it into one chain, and take quadratic time. This one folds in every byte,
// sixteen at a step, under a key that is drawn once for the process.
#pragma once

#include <cstddef>

namespace qel::lua {

unsigned hashString(const char* bytes, size_t length);

}  // namespace qel::lua
