#include "engine/properties.h"

#include "api/boundary.h"

using namespace qel;

QEL_ERROR QEL_GetPropertyValue(PropertyList* list, int type, int index, const void** value,
                               size_t* length) {
  if (!list || !value || !length) return QEL_BAD_ARGUMENT;
  return guarded([&] { return list->get(type, index, *value, *length); });
}

QEL_ERROR QEL_SetPropertyValue(PropertyList* list, int type, int index, const void* data,
                               size_t length) {
  if (!list || !data) return QEL_BAD_ARGUMENT;
  return guarded([&] { return list->set(type, index, bytesOf(data, length)); });
}

QEL_ERROR QEL_GetPropertyValueEx(PropertyList* list, int type, const void** value, size_t* length) {
  return QEL_GetPropertyValue(list, type, 0, value, length);
}

QEL_ERROR QEL_SetPropertyValueEx(PropertyList* list, int type, const void* data, size_t length) {
  return QEL_SetPropertyValue(list, type, 0, data, length);
}

QEL_ERROR QEL_GetPropertyValueString(PropertyList*, int, int, const void**, size_t*)
    __attribute__((alias("QEL_GetPropertyValue")));
QEL_ERROR QEL_SetPropertyValueString(PropertyList*, int, int, const void*, size_t)
    __attribute__((alias("QEL_SetPropertyValue")));
QEL_ERROR QEL_GetPropertyValueStringEx(PropertyList*, int, const void**, size_t*)
    __attribute__((alias("QEL_GetPropertyValueEx")));
QEL_ERROR QEL_SetPropertyValueStringEx(PropertyList*, int, const void*, size_t)
    __attribute__((alias("QEL_SetPropertyValueEx")));
