// The allocation functions of Lua states. Neither throws, and neither fails to shrink a block.
#pragma once

#include <cstddef>

namespace qel {

// Serves everything from the process heap.
void* plainAlloc(void* unused, void* block, size_t oldSize, size_t newSize) noexcept;

// Serves small blocks from `pool`, a ScriptPool, and the others from the process heap. A block
// leaves the pool when it outgrows it, and never moves back.
void* poolAlloc(void* pool, void* block, size_t oldSize, size_t newSize) noexcept;

}  // namespace qel
