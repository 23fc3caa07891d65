#pragma once

#include "urldb/database.h"

namespace um::db {

struct UrlListLoadData {
  explicit UrlListLoadData(BlockPool& pool) : hashSets(pool), masks(pool) {}

  SetIndexCollector hashSets;
  mask::LegacyURLMasks::LoadPhaseData masks;
};

// What a database needs only until it is sealed.
struct LoadContext {
  explicit LoadContext(CategorySetStorage& sets)
      : categories(sets, pool), keywords(pool), black(pool), white(pool) {}

  BlockPool pool;  // first, since all the others give their blocks back to it
  CategorySetLoader categories;
  PatternStore keywords;
  UrlListLoadData black;
  UrlListLoadData white;
};

// When it throws, the entries added so far stay, and each of them is whole.
void LoadUfdbFile(ReadableFileI& file, Database& database, LoadContext& context);

// No step uses up what the context gathered, so after a failure the load can go on.
void FinishUfdbLoad(Database& database, LoadContext& context);

}  // namespace um::db
