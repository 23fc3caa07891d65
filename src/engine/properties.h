// Everything that the library reports travels as a list of typed properties.
#pragma once

#include <qelengine/qelengine.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/escapes.h"
#include "engine/property_value.h"

namespace qel {

struct PropertyRecord {
  int type = 0;   // a QEL_PropertyType
  int index = 0;  // tells records of one type apart

  // Where the value stands in the analysed text. A changed record replaces that span.
  int32_t begin = 0;
  int32_t end = 0;
  bool changed = false;

  PropertyValue value;
  std::string raw;  // the text as last handed to the host, in the host's character set

  // Replaces the value and marks the record as changed.
  void setStringValue(std::string text);
};

using PropertyRecords = std::vector<PropertyRecord>;

PropertyRecord makeNumberRecord(int type, int index, unsigned int value);
PropertyRecord makeReasonRecord(QEL_Reason reason);
PropertyRecord makeStringRecord(int type, int index, std::string_view text);
PropertyRecord makeSpanStringRecord(int type, int index, int32_t begin, int32_t end,
                                    std::string_view text);

bool isNumberProperty(int type);

// True for the texts that the host may change. Only these carry a span.
bool isWritableProperty(int type);

}  // namespace qel

struct PropertyList {
  qel::PropertyRecords records;
  std::string encoding;  // in which the host reads and writes texts; empty is ICU's default
  qel::EscapeMode escapeMode = qel::EscapeMode::kNone;  // applied to what the host writes

  // The bodies of QEL_GetPropertyValue and QEL_SetPropertyValue.
  QEL_ERROR get(int type, int index, const void*& value, size_t& length);
  QEL_ERROR set(int type, int index, std::string_view data);
};
