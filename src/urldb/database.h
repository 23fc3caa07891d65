#pragma once

#include "urldb/category_sets.h"
#include "urldb/packed_ac_trie.h"
#include "urldb/url_hash_table.h"
#include "urldb/url_masks.h"

namespace um::db {

struct UrlList {
  UrlHashTable hashes;
  mask::LegacyURLMasks masks;
};

// All that queries read.
struct Database {
  CategorySetStorage sets;
  UrlList black;
  UrlList white;  // its entries have no sets
  keyword::KeywordIndex keywords;
  bool sealed = false;  // until then, the URL lists may not be searched and the keywords are empty
};

}  // namespace um::db
