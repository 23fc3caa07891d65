#include <unicode/ustdio.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "icu_lua/character_classes.h"
#include "icu_lua/formatting.h"
#include "icu_lua/ustring.h"
#include "icu_lua/ustring_functions.h"

namespace qel::icu_lua::ustring {
namespace {

struct Conversions {
  template <class Number>
  static void number(std::u16string& out, const std::u16string& specification, Number value) {
    char16_t units[kConversionCapacity] = {};
    const int32_t length = u_snprintf_u(units, kConversionCapacity, specification.c_str(), value);
    out.append(units, std::clamp(length, 0, kConversionCapacity));
  }

  static void character(std::u16string& out, std::u16string specification, lua_State* lua,
                        int argument) {
    const UChar32 value = luaL_checkint(lua, argument);
    specification.back() = 'C';
    // ICU prints one code unit, the integer's low 16 bits. A supplementary character is written
    // whole: ICU pads its first half, and the second is put behind that.
    // ICU's U_IS_SUPPLEMENTARY would overflow on the most negative integer.
    if (value < 0x10000 || !isCodePoint(value)) return number(out, specification, value);
    const char16_t lead = U16_LEAD(value);
    const size_t start = out.size();
    number(out, specification, int{lead});
    const size_t at = out.find(lead, start);
    if (at != out.npos) out.insert(at + 1, 1, U16_TRAIL(value));
  }

  static void quoted(std::u16string& out, lua_State* lua, int argument) {
    appendQuoted(out, checkUstring(lua, argument));
  }

  static void text(std::u16string& out, const std::u16string& /*specification*/, lua_State* lua,
                   int argument) {
    out += checkUstring(lua, argument);
  }
};

}  // namespace

int format(lua_State* lua) {
  return internUstring(lua, formatted<Conversions>(lua, checkUstring(lua, 1)));
}

}  // namespace qel::icu_lua::ustring
