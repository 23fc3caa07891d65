#include "script/script_pool.h"

#include <algorithm>
#include <functional>
#include <new>

namespace qel {
namespace {

constexpr std::less<const void*> isBelow;

}  // namespace

void* ScriptPool::take(size_t units) noexcept {
  for (size_t list = listFor(units); list < freeLists_.size(); ++list) {
    Unit* run = freeLists_[list];
    if (!run) continue;
    Block& block = *blockOf(run);
    const size_t start = run - block.units;
    if (block.freeLength[start] < units) continue;  // possible in the first list only

    const size_t length = removeFreeRun(block, start);
    addFreeRun(block, start + units, length - units);
    return run;
  }
  return takeFromNewBlock(units);
}

void ScriptPool::give(void* run, size_t units) noexcept {
  if (units == 0) return;
  Block& block = *blockOf(run);
  size_t start = static_cast<Unit*>(run) - block.units;
  size_t end = start + units;
  if (end < kBlockUnits && block.freeLength[end] != 0) end += removeFreeRun(block, end);
  if (start > 0 && block.freeLength[start - 1] != 0) {
    start -= block.freeLength[start - 1];
    removeFreeRun(block, start);
  }
  addFreeRun(block, start, end - start);
}

ScriptPool::Blocks::const_iterator ScriptPool::firstBlockAfter(const void* address) const {
  return std::ranges::upper_bound(blocks_, address, isBelow,
                                  [](const auto& block) -> const void* { return block->units; });
}

ScriptPool::Block* ScriptPool::blockOf(const void* address) const {
  const auto after = firstBlockAfter(address);
  if (after == blocks_.begin()) return nullptr;
  Block* block = std::prev(after)->get();
  return isBelow(address, std::end(block->units)) ? block : nullptr;
}

void* ScriptPool::takeFromNewBlock(size_t units) noexcept {
  try {
    auto made = std::make_unique_for_overwrite<Block>();
    Block& block = *made;
    blocks_.insert(firstBlockAfter(block.units), std::move(made));
    addFreeRun(block, units, kBlockUnits - units);
    return block.units;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void ScriptPool::addFreeRun(Block& block, size_t start, size_t units) {
  if (units == 0) return;
  block.freeLength[start] = block.freeLength[start + units - 1] = static_cast<uint16_t>(units);

  Unit*& head = freeLists_[listFor(units)];
  Unit& run = block.units[start];
  run = {.previous = nullptr, .next = head};
  if (head) head->previous = &run;
  head = &run;
}

// Answers the run's length.
size_t ScriptPool::removeFreeRun(Block& block, size_t start) {
  const size_t units = block.freeLength[start];
  block.freeLength[start] = block.freeLength[start + units - 1] = 0;

  const Unit& run = block.units[start];
  (run.previous ? run.previous->next : freeLists_[listFor(units)]) = run.next;
  if (run.next) run.next->previous = run.previous;
  return units;
}

}  // namespace qel
