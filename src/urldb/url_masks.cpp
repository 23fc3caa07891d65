#include "urldb/url_masks.h"

#include "urldb/errors.h"
#include "urldb/mask_cursors.h"
#include "urldb/mask_patterns.h"
#include "urldb/shrink.h"

namespace um::db::mask {
namespace {

constexpr size_t kReservedSymbols = 512;

// Calls `visit` with the number and the text of each mask of a section.
template <typename Visit>
void readMasks(const Section& section, ReadableFileI& file, BlockPool& pool, Visit visit) {
  if (section.empty()) return;
  const SectionBuffer buffer(section, file, pool);
  std::string_view rest(reinterpret_cast<const char*>(buffer.bytes().data()), section.size);
  for (size_t i = 0; i < section.count; ++i) {
    const size_t size = rest.find('\0');
    requireFormat(size != std::string_view::npos);
    visit(i, rest.substr(0, size));
    rest.remove_prefix(size + 1);
  }
}

}  // namespace

LegacyURLMasks::LoadPhaseData::LoadPhaseData(BlockPool& blockPool)
    : pool(blockPool), patterns(blockPool), setIndexes(blockPool) {
  symbols.reserve(kReservedSymbols);
}

void LegacyURLMasks::Load(const Section& section, ReadableFileI& file, LoadPhaseData& data) {
  readMasks(section, file, data.pool,
            [&](size_t, std::string_view mask) { add(mask, std::nullopt, data); });
}

void LegacyURLMasks::LoadWithCategories(const Section& section, ReadableFileI& file,
                                        LoadPhaseData& data, CategoryReferences references) {
  readMasks(section, file, data.pool,
            [&](size_t i, std::string_view mask) { add(mask, references[i], data); });
}

// All or nothing: only their order ties a mask's text, flag and set together, so half a mask would
// shift those of every later one.
void LegacyURLMasks::add(std::string_view mask, std::optional<SetIndex> set, LoadPhaseData& data) {
  const auto index = static_cast<uint32_t>(isHostMask_.size());
  const size_t knownPatterns = data.patterns.records().size();
  try {
    TokenizeMask(mask, data.symbols);
    texts_.insert(texts_.end(), mask.begin(), mask.end());
    textStarts_.push_back(static_cast<uint32_t>(texts_.size()));
    isHostMask_.push_back(isHostMask(data.symbols));
    addMaskPatterns(data.symbols, index, data.patterns);
    if (set) data.setIndexes.push(*set);
  } catch (...) {
    texts_.resize(textStarts_[index]);
    textStarts_.resize(index + 1);
    isHostMask_.resize(index);
    data.patterns.records().resize(knownPatterns);
    throw;
  }
}

void LegacyURLMasks::Finalize(LoadPhaseData& data) {
  shrinkToSize(texts_);
  shrinkToSize(textStarts_);
  shrinkToSize(isHostMask_);
  trie_ = buildMaskTrie(data.patterns.records(), data.pool);
  setIndexes_ = PackedUIntArray::pack(data.setIndexes);
}

void LegacyURLMasks::match(std::string_view host, std::string_view path,
                           std::vector<uint32_t>& matched) const {
  matched.clear();
  if (trie_.empty()) return;
  MaskCursorSet cursors(trie_);
  cursors.feed(host);
  cursors.forEachOutput([&](uint32_t mask) {
    if (isHostMask_[mask]) matched.push_back(mask);
  });
  cursors.feed(path);
  cursors.forEachOutput([&](uint32_t mask) {
    if (!isHostMask_[mask]) matched.push_back(mask);
  });
}

std::string_view LegacyURLMasks::textOf(uint32_t mask) const {
  return {texts_.data() + textStarts_[mask], textStarts_[mask + 1] - textStarts_[mask]};
}

}  // namespace um::db::mask
