#include "storage/stop_words_db.h"

#include "storage/stop_word_tables.h"

namespace qel {

QEL_ERROR StopWordsDB::loadBase(std::string_view) {
  for (const StopWordTable table : kStopWordTables) {
    for (const char* word : table) words_.addWord(word);
  }
  return QEL_OK;
}

QEL_ERROR StopWordsDB::query(std::string_view text, QueryKind, QueryResults& out) {
  if (text.empty()) return QEL_BAD_ARGUMENT;
  std::vector<StopWordMatch> matches;
  words_.search(text, matches);
  for (StopWordMatch& match : matches) {
    const auto begin = static_cast<int32_t>(match.begin);
    const auto end = static_cast<int32_t>(match.begin + match.word.size());
    out.push_back({.text = std::move(match.word), .begin = begin, .end = end});
  }
  return QEL_OK;
}

}  // namespace qel
