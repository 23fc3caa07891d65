// The functions on a page's category scores.

#include <algorithm>

#include "engine/category_score.h"
#include "script/module/arguments.h"
#include "script/module/functions.h"

namespace qel::script {
namespace {

// The scores grow to the index that a script names. Unbounded, one call could fill 24 GiB, and the
// kernel would end the host rather than refuse the memory.
constexpr int32_t kIndexLimit = 1 << 20;

// Whether a database, a sure heuristic or both stand behind the score.
bool isSettled(const CategoryScore& score) {
  return score.reason != 0 && score.reason <= (QEL_REASON_BASES | QEL_REASON_HEURISTIC);
}

std::optional<CategoryScore> readScore(lua_State* L, int first) {
  const std::optional<uint32_t> weight = toNumber(L, first);
  const std::optional<uint32_t> count = toNumber(L, first + 1);
  const std::optional<uint32_t> reason = toNumber(L, first + 2);
  if (!weight || !count || !reason) return std::nullopt;
  return CategoryScore{*weight, *count, *reason};
}

}  // namespace

int updateCatsData(lua_State* L, CatsUpdate update) {
  auto* cats = toHandle<CategoryScores>(L, 1);
  const int32_t index = toNumber(L, 2).value_or(-1);
  const std::optional<CategoryScore> given = readScore(L, 3);
  if (!cats || index < 0 || index >= kIndexLimit || !given) return 0;

  if (index >= std::ssize(*cats)) cats->resize(index + 1);
  CategoryScore& score = (*cats)[index];
  if (update == CatsUpdate::kAdd) {
    score = {score.weight + given->weight, score.count + given->count, given->reason};
  } else if (!isSettled(score)) {
    score = *given;
  }
  return 0;
}

int getCatsIndexWeight(lua_State* L) {
  const auto* cats = toHandle<const CategoryScores>(L, 1);
  const int32_t index = numberOrZero(L, 2);
  if (!cats || index <= 0 || index >= std::ssize(*cats)) return 0;
  lua_pushinteger(L, (*cats)[index].weight);
  return 1;
}

int checkCatsWeightThreshold(lua_State* L) {
  const auto* cats = toHandle<const CategoryScores>(L, 1);
  const uint32_t threshold = numberOrZero(L, 2);
  if (!cats || threshold == 0) return 0;
  const auto reaches = [&](const CategoryScore& score) { return score.weight >= threshold; };
  lua_pushboolean(L, std::ranges::any_of(*cats, reaches));
  return 1;
}

}  // namespace qel::script
