#include "api/watched_heap.h"

#include <dlfcn.h>
#include <malloc.h>
#include <unicode/ucsdet.h>

#include <cerrno>
#include <new>
#include <utility>

// The allocator behind ours: AddressSanitizer's, or the C library's.
#ifdef __SANITIZE_ADDRESS__
#define NEXT(function) __interceptor_##function
#else
#define NEXT(function) __libc_##function
#endif

// These run before the sanitizers have started.
#define UNCHECKED __attribute__((no_sanitize("address", "undefined")))
#define INTERPOSED __attribute__((visibility("default"))) UNCHECKED

extern "C" {
void* NEXT(malloc)(size_t);
void* NEXT(calloc)(size_t, size_t);
void* NEXT(realloc)(void*, size_t);
void NEXT(free)(void*);
}

namespace {

size_t blocks;
size_t bytes;
bool armed, staysArmed, failed;
size_t successesLeft;

UNCHECKED bool mustFail() {
  if (!armed) return false;
  if (successesLeft > 0) return --successesLeft, false;
  armed = staysArmed;
  errno = ENOMEM;
  return failed = true;
}

// AddressSanitizer cannot tell a block's size this early, and does its own accounting.
UNCHECKED size_t sizeOf([[maybe_unused]] void* block) {
#ifdef __SANITIZE_ADDRESS__
  return 0;
#else
  return malloc_usable_size(block);
#endif
}

UNCHECKED void* counted(void* block) {
  blocks += block != nullptr;
  bytes += sizeOf(block);
  return block;
}

}  // namespace

extern "C" {

INTERPOSED void* malloc(size_t size) noexcept {
  return mustFail() ? nullptr : counted(NEXT(malloc)(size));
}

INTERPOSED void* calloc(size_t count, size_t size) noexcept {
  return mustFail() ? nullptr : counted(NEXT(calloc)(count, size));
}

INTERPOSED void* realloc(void* block, size_t size) noexcept {
  if (mustFail()) return nullptr;
  blocks -= block != nullptr;
  bytes -= sizeOf(block);
  return counted(NEXT(realloc)(block, size));
}

INTERPOSED void free(void* block) noexcept {
  blocks -= block != nullptr;
  bytes -= sizeOf(block);
  NEXT(free)(block);
}

// ICU crashes when an allocation fails in here, which no caller can prevent. It is spared.
INTERPOSED UCharsetDetector* ucsdet_open(UErrorCode* status) {
  const bool wasArmed = std::exchange(armed, false);
  static const auto next = reinterpret_cast<decltype(&ucsdet_open)>(
      dlsym(RTLD_NEXT, "ucsdet_open_" U_ICU_VERSION_SHORT));
  UCharsetDetector* detector = next(status);
  armed = wasArmed;
  return detector;
}

}  // extern "C"

// The standard library's operators call malloc, but AddressSanitizer's would not.
#ifdef __SANITIZE_ADDRESS__
void* operator new(size_t size) {
  if (void* block = malloc(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
#endif

namespace qel::test {

size_t liveBlocks() { return blocks; }
size_t liveBytes() { return bytes; }

FailingHeap::FailingHeap(size_t successes, bool lasting) {
  successesLeft = successes;
  staysArmed = lasting;
  failed = false;
  armed = true;
}

FailingHeap::~FailingHeap() { armed = false; }

bool FailingHeap::hasFailed() const { return failed; }

}  // namespace qel::test
