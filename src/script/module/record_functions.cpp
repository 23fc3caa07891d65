// The functions that make property records: the fields of items, and substitutions.

#include <algorithm>
#include <utility>

#include "script/item_map.h"
#include "script/module/arguments.h"
#include "script/module/functions.h"

namespace qel::script {
namespace {

enum ItemArgument { kItems = 1, kItem, kType, kSub, kValue, kPosition, kLength };

// Scripts count from 1. The smallest number wraps, as it does in their own arithmetic.
int32_t fromZero(int32_t number) { return static_cast<int32_t>(int64_t{number} - 1); }

int32_t spanEnd(int32_t position, int64_t length) {
  return static_cast<int32_t>(std::min<int64_t>(position + length, INT32_MAX));
}

std::optional<PropertyRecord> readSpanRecord(lua_State* L, int type, int index,
                                             std::string_view text) {
  const std::optional<int32_t> position = toNumber(L, kPosition);
  if (!position) return makeStringRecord(type, index, text);

  int64_t length = std::ssize(text);
  if (const std::optional<int32_t> given = toNumber(L, kLength)) length = *given;
  if (length < 0) return std::nullopt;
  return makeSpanStringRecord(type, index, *position, spanEnd(*position, length), text);
}

std::optional<PropertyRecord> readRecord(lua_State* L, int type, int index) {
  if (isNumberProperty(type)) {
    const int32_t number = numberOrZero(L, kValue);
    if (number == 0) return std::nullopt;
    return makeNumberRecord(type, index, number);
  }
  const char* text = toText(L, kValue);
  if (!text) return std::nullopt;
  if (isWritableProperty(type)) return readSpanRecord(L, type, index, text);
  return makeStringRecord(type, index, text);
}

}  // namespace

int setItemData(lua_State* L, EscapeMode escapeMode) {
  auto* items = toHandle<ItemMap>(L, kItems);
  const int32_t item = numberOrZero(L, kItem);
  const int32_t type = numberOrZero(L, kType);
  const int32_t sub = numberOrZero(L, kSub);
  if (!items || item == 0 || sub == 0 || type < QEL_PT_SN || type > QEL_PT_RESERVED_3) return 0;

  std::optional<PropertyRecord> record = readRecord(L, type, fromZero(sub));
  if (!record) return 0;
  PropertyList& properties = (*items)[fromZero(item)];
  properties.records.push_back(std::move(*record));
  if (isNumberProperty(type) || isWritableProperty(type)) properties.escapeMode = escapeMode;
  return 0;
}

int setSubstInfo(lua_State* L) {
  auto* substitutions = toHandle<PropertyRecords>(L, 1);
  const char* text = toText(L, 2);
  const std::optional<int32_t> position = toNumber(L, 3);
  const int32_t length = numberOrZero(L, 4);
  if (!substitutions || !text || !position || length <= 0) return 0;

  PropertyRecord record =
      makeSpanStringRecord(QEL_PT_RESERVED_1, 0, *position, spanEnd(*position, length), "");
  record.setStringValue(text);
  substitutions->push_back(std::move(record));
  return 0;
}

}  // namespace qel::script
