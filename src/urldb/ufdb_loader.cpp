#include "urldb/ufdb_loader.h"

namespace um::db {

void LoadUfdbFile(ReadableFileI& file, Database& database, LoadContext& context) {
  const UfdbHeader header = ReadUfdbHeader(file);
  const FileReferences references = context.categories.LoadCategorySets(header, file);
  database.black.hashes.LoadWithCategories(header.blackUrlHashes, file, context.black.hashSets,
                                           references.blackUrlHashes);
  database.white.hashes.Load(header.whiteUrlHashes, file);
  database.black.masks.LoadWithCategories(header.blackUrls, file, context.black.masks,
                                          references.blackUrls);
  database.white.masks.Load(header.whiteUrls, file, context.white.masks);
  keyword::LoadKeywordBlock(header.words, file, references.words, context.keywords, context.pool);
}

void FinishUfdbLoad(Database& database, LoadContext& context) {
  database.sets.compact();
  database.black.hashes.Finalize(context.black.hashSets);
  database.white.hashes.Finalize(context.white.hashSets);
  database.black.masks.Finalize(context.black.masks);
  database.white.masks.Finalize(context.white.masks);
  database.keywords = keyword::BuildPackedAcTrie(context.keywords.records(), context.pool);
  database.sealed = true;
}

}  // namespace um::db
