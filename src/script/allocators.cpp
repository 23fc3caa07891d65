#include "script/allocators.h"

#include <cstdlib>
#include <cstring>

#include "script/script_pool.h"

namespace qel {
namespace {

// Requests of this size and more go to the process heap.
constexpr size_t kBigSize = 16384;
static_assert(ScriptPool::unitsFor(kBigSize) <= ScriptPool::kBlockUnits);

void* allocate(ScriptPool& pool, size_t size) {
  return size < kBigSize ? pool.take(ScriptPool::unitsFor(size)) : std::malloc(size);
}

void* poolResize(ScriptPool& pool, void* block, size_t oldSize, size_t newSize) {
  const size_t oldUnits = ScriptPool::unitsFor(oldSize);
  const size_t newUnits = ScriptPool::unitsFor(newSize);
  if (newSize < kBigSize && newUnits <= oldUnits) {
    pool.give(static_cast<char*>(block) + newUnits * ScriptPool::kUnitSize, oldUnits - newUnits);
    return newSize == 0 ? nullptr : block;
  }
  void* grown = allocate(pool, newSize);
  if (!grown) return nullptr;
  std::memcpy(grown, block, oldSize);
  pool.give(block, oldUnits);
  return grown;
}

}  // namespace

void* plainAlloc(void*, void* block, size_t oldSize, size_t newSize) noexcept {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  if (!block) return std::malloc(newSize);
  void* resized = std::realloc(block, newSize);
  // Lua's collector relies on shrinking never failing.
  return !resized && newSize <= oldSize ? block : resized;
}

void* poolAlloc(void* scriptPool, void* block, size_t oldSize, size_t newSize) noexcept {
  ScriptPool& pool = *static_cast<ScriptPool*>(scriptPool);
  if (!block) return newSize == 0 ? nullptr : allocate(pool, newSize);
  // A small block may be a heap block that has shrunk.
  if (oldSize < kBigSize && pool.owns(block)) return poolResize(pool, block, oldSize, newSize);
  return plainAlloc(nullptr, block, oldSize, newSize);
}

}  // namespace qel
