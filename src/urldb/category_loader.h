// Turns a file's category records into set indexes.
//
// An entry names its categories by a reference: the offset of a record in the file's category
// section. Each record is interned, so that equal sets of all files share one index, and that
// index is then written over the record's first three bytes. Once every reference is known to hit
// the start of a record, resolving one is a single read, with no table and no further check.
#pragma once

#include <boost/endian/conversion.hpp>
#include <boost/intrusive/set.hpp>

#include "urldb/arenas.h"
#include "urldb/category_sets.h"
#include "urldb/ufdb_file.h"

namespace um::db {

// The sets of one section's entries, by the entries' numbers.
class CategoryReferences {
 public:
  CategoryReferences(const uint8_t* records, const uint8_t* references)
      : records_(records), references_(references) {}

  uint16_t offsetOf(size_t entry) const {
    return boost::endian::load_little_u16(references_ + entry * sizeof(uint16_t));
  }
  SetIndex operator[](size_t entry) const {
    return boost::endian::load_little_u24(records_ + offsetOf(entry));
  }
  CategoryReferences after(const Section& section) const {
    return {records_, references_ + section.count * sizeof(uint16_t)};
  }

 private:
  const uint8_t* records_;
  const uint8_t* references_;
};

struct FileReferences {
  CategoryReferences words;
  CategoryReferences blackUrls;
  CategoryReferences blackUrlHashes;
};

class CategorySetLoader {
 public:
  CategorySetLoader(CategorySetStorage& storage, BlockPool& pool);

  // The answer is valid until the next call.
  FileReferences LoadCategorySets(const UfdbHeader& header, ReadableFileI& file);

 private:
  // The tree is dropped with its arena, so its nodes need no unlinking.
  struct Node : boost::intrusive::set_base_hook<
                    boost::intrusive::optimize_size<true>,
                    boost::intrusive::link_mode<boost::intrusive::normal_link>> {
    SetIndex index = 0;
  };

  struct BySet {
    const CategorySetStorage* storage;

    CategorySet setOf(const Node& node) const { return (*storage)[node.index]; }
    CategorySet setOf(CategorySet set) const { return set; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const;
  };

  using InterningTree = boost::intrusive::set<Node, boost::intrusive::compare<BySet>>;

  uint8_t* reserveBuffer(size_t size);
  SetIndex intern(const uint8_t* record);

  CategorySetStorage& storage_;
  BlockPool& pool_;
  NodeArena<Node> nodes_;
  InterningTree tree_;
  BlockPool::BlockPtr buffer_;  // one file's records, their start bitmap and its references
};

}  // namespace um::db
