#include "engine/properties.h"

#include "engine/charset_converter.h"

namespace qel {
namespace {

static_assert(sizeof(QEL_Reason) == sizeof(uint32_t) && sizeof(unsigned int) == sizeof(uint32_t));

bool isKnownProperty(int type) { return type >= QEL_PT_CATEGORY && type <= QEL_PT_RESERVED_3; }

bool matches(const PropertyRecord& record, int type, int index) {
  const bool isIndexed = type >= QEL_PT_TO_ID;
  return record.type == type && (!isIndexed || record.index == index);
}

QEL_ERROR readNumber(const PropertyRecord& record, const void*& value, size_t& length) {
  const void* number = record.value.get<unsigned int>();
  if (!number) number = record.value.get<QEL_Reason>();
  if (!number) return QEL_FAILED;
  value = number;
  length = sizeof(uint32_t);
  return QEL_OK;
}

}  // namespace

void PropertyRecord::setStringValue(std::string text) {
  value = PropertyValue::of(std::move(text));
  changed = true;
}

PropertyRecord makeNumberRecord(int type, int index, unsigned int value) {
  return {.type = type, .index = index, .value = PropertyValue::of(value), .raw = {}};
}

PropertyRecord makeReasonRecord(QEL_Reason reason) {
  return {.type = QEL_PT_REASON, .value = PropertyValue::of(reason), .raw = {}};
}

PropertyRecord makeStringRecord(int type, int index, std::string_view text) {
  return makeSpanStringRecord(type, index, 0, 0, text);
}

PropertyRecord makeSpanStringRecord(int type, int index, int32_t begin, int32_t end,
                                    std::string_view text) {
  return {.type = type,
          .index = index,
          .begin = begin,
          .end = end,
          .value = PropertyValue::of(std::string(text)),
          .raw = {}};
}

bool isNumberProperty(int type) {
  return type == QEL_PT_CATEGORY || type == QEL_PT_WEIGHT || type == QEL_PT_REASON ||
         type == QEL_PT_DIRECTION || type == QEL_PT_SN_MESSAGE_ORDER_NUM;
}

bool isWritableProperty(int type) {
  return type == QEL_PT_SN_MESSAGE_SUBJECT || type == QEL_PT_SN_MESSAGE_BODY ||
         type == QEL_PT_FROM_NAME || type == QEL_PT_FROM_FULL_NAME ||
         (type >= QEL_PT_DIRECTORY && type <= QEL_PT_RESERVED_3);
}

}  // namespace qel

using namespace qel;

QEL_ERROR PropertyList::get(int type, int index, const void*& value, size_t& length) {
  if (!isKnownProperty(type)) return QEL_NOT_APPLICABLE;
  for (PropertyRecord& record : records) {
    if (!matches(record, type, index)) continue;
    if (isNumberProperty(type)) return readNumber(record, value, length);

    const auto* text = record.value.get<std::string>();
    if (!text) return QEL_FAILED;
    if (text->empty()) continue;
    const auto converted = ICUCharsetConverter(Logger(), kUtf8, encoding).convertOnce(*text);
    record.raw = converted.value_or(*text);
    value = record.raw.data();
    length = record.raw.size();
    return converted ? QEL_OK : QEL_UNSUPPORTED;
  }
  return QEL_NOT_APPLICABLE;
}

QEL_ERROR PropertyList::set(int type, int index, std::string_view data) {
  if (!isWritableProperty(type)) return QEL_NOT_APPLICABLE;
  for (PropertyRecord& record : records) {
    if (!matches(record, type, index)) continue;
    std::optional<std::string> text = std::string();
    if (!data.empty()) text = ICUCharsetConverter(Logger(), encoding, kUtf8).convertOnce(data);
    if (!text) return QEL_UNSUPPORTED;
    record.setStringValue(escape(*text, escapeMode));
    return QEL_OK;
  }
  return QEL_NOT_APPLICABLE;
}
