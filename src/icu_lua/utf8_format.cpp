/*
 * Supplies the conversions with which the shared formatter builds byte strings. Numbers and short
 * texts go through snprintf() and a fixed buffer; characters, quoted texts and long texts are
 * appended directly, free of that buffer's limit.
 */
#include <algorithm>
#include <cstdio>

#include "icu_lua/formatting.h"
#include "icu_lua/utf8_functions.h"
#include "icu_lua/utf8_text.h"

namespace qel::icu_lua::utf8 {
namespace {

// A text of this many bytes is longer than any width, so only a precision can change it.
constexpr size_t kBeyondAnyWidth = 100;

template <class Value>
void print(std::string& out, const std::string& specification, Value value) {
  char bytes[kConversionCapacity];
  // Gives the full length even if the output was cut, or a negative number on failure. The clamp
  // appends nothing for the latter, and otherwise leaves out the terminating zero.
  const int length = std::snprintf(bytes, sizeof bytes, specification.c_str(), value);
  out.append(bytes, std::clamp(length, 0, kConversionCapacity - 1));
}

struct Conversions {
  template <class Number>
  static void number(std::string& out, const std::string& specification, Number value) {
    print(out, specification, value);
  }

  // The specification is unused, so a width pads nothing here.
  static void character(std::string& out, const std::string& /*specification*/, lua_State* lua,
                        int argument) {
    const UChar32 codePoint = luaL_checkint(lua, argument);
    if (!isCodePoint(codePoint)) raiseArgumentError(lua, argument, "invalid codepoint");
    appendUtf8(out, codePoint);
  }

  static void quoted(std::string& out, lua_State* lua, int argument) {
    appendQuoted(out, checkString(lua, argument));
  }

  static void text(std::string& out, const std::string& specification, lua_State* lua,
                   int argument) {
    const std::string_view value = checkString(lua, argument);
    // With "%20s" a text of 150 bytes is copied whole; with "%.5s" it is printed and cut to 5.
    if (value.size() >= kBeyondAnyWidth && specification.find('.') == specification.npos) {
      out += value;
    } else {
      print(out, specification, value.data());
    }
  }
};

}  // namespace

int format(lua_State* lua) {
  return pushString(lua, formatted<Conversions>(lua, checkString(lua, 1)));
}

}  // namespace qel::icu_lua::utf8
