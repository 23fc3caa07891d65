#pragma once

#include <boost/iterator/iterator_facade.hpp>
#include <utility>

#include "urldb/chunk_queue.h"

namespace um {

struct ZipValue {
  uint64_t key;
  uint32_t value;
};

// Stands for a key and a value that are stored apart: assigning or swapping it moves both.
struct ZipReference {
  uint64_t& key;
  uint32_t& value;

  ZipReference(uint64_t& storedKey, uint32_t& storedValue) : key(storedKey), value(storedValue) {}
  ZipReference(const ZipReference&) = default;

  operator ZipValue() const { return {key, value}; }
  ZipReference& operator=(const ZipReference& other) { return *this = ZipValue(other); }
  ZipReference& operator=(ZipValue other) {
    key = other.key;
    value = other.value;
    return *this;
  }

  friend void swap(ZipReference a, ZipReference b) {
    std::swap(a.key, b.key);
    std::swap(a.value, b.value);
  }
};

// Runs over an array of keys and a queue of values side by side, so that std::sort can reorder
// both where they are.
class ZipIterator : public boost::iterator_facade<ZipIterator, ZipValue,
                                                  std::random_access_iterator_tag, ZipReference> {
 public:
  ZipIterator() = default;
  ZipIterator(uint64_t* key, ChunkQueue::Position value) : key_(key), value_(value) {}

 private:
  friend class boost::iterator_core_access;

  ZipReference dereference() const { return {*key_, value_.value()}; }
  bool equal(const ZipIterator& other) const { return key_ == other.key_; }
  ptrdiff_t distance_to(const ZipIterator& other) const { return other.key_ - key_; }
  void increment() { advance(1); }
  void decrement() { advance(-1); }
  void advance(ptrdiff_t steps) {
    key_ += steps;
    value_.advance(steps);
  }

  uint64_t* key_ = nullptr;
  ChunkQueue::Position value_;
};

}  // namespace um
