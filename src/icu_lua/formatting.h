// What `format` does alike in both string modules: reading the format, and quoting.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "icu_lua/character_classes.h"
#include "icu_lua/lua_values.h"

namespace qel::icu_lua {

constexpr size_t kMaxFlags = 5;
constexpr size_t kMaxDigits = 2;  // of a width or a precision
// Width and precision stay below 100, and a number has at most ten digits of its own.
constexpr int kConversionCapacity = 256;

// The length of the conversion specification at the start of `format`, from '%' to its letter.
template <class Char>
size_t specificationLength(lua_State* lua, std::basic_string_view<Char> format) {
  size_t at = 1;
  const auto skipWhile = [&](auto belongs) {
    const size_t start = at;
    while (at < format.size() && belongs(format[at])) ++at;
    return at - start;
  };
  const auto skipNumber = [&] {
    if (skipWhile(isDigit) > kMaxDigits) {
      raiseError(lua, "invalid format (width or precision too long)");
    }
  };
  const auto isFlag = [](Char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
  };

  if (skipWhile(isFlag) > kMaxFlags) raiseError(lua, "invalid format (repeated flags)");
  skipNumber();
  if (at < format.size() && format[at] == '.') {
    ++at;
    skipNumber();
  }
  return std::min(at + 1, format.size());
}

// `Conversions` appends one argument to the output: number() prints it as the format says,
// and character(), quoted() and text() stand for %c, %q and %s.
template <class Conversions, class String>
void convertArgument(lua_State* lua, int argument, const String& specification, String& out) {
  switch (specification.back()) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X': return Conversions::number(out, specification, luaL_checkint(lua, argument));
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      return Conversions::number(out, specification,
                                 static_cast<double>(luaL_checkint(lua, argument)));
    case 'c': return Conversions::character(out, specification, lua, argument);
    case 'q': return Conversions::quoted(out, lua, argument);
    case 's': return Conversions::text(out, specification, lua, argument);
    default: raiseError(lua, "invalid option to 'format'");
  }
}

// The values to convert follow the format, which is argument 1.
template <class Conversions, class Char>
std::basic_string<Char> formatted(lua_State* lua, std::basic_string_view<Char> format) {
  std::basic_string<Char> out;
  int argument = 1;
  for (size_t percent; (percent = format.find('%')) != format.npos;) {
    out += format.substr(0, percent);
    format.remove_prefix(percent);
    if (format.size() > 1 && format[1] == '%') {
      out += '%';
      format.remove_prefix(2);
      continue;
    }
    const std::basic_string<Char> specification(format.substr(0, specificationLength(lua, format)));
    convertArgument<Conversions>(lua, ++argument, specification, out);
    checkResultSize(lua, out.size() * sizeof(Char));
    format.remove_prefix(specification.size());
  }
  out += format;
  return out;
}

template <class Char>
void appendQuoted(std::basic_string<Char>& out, std::basic_string_view<Char> text) {
  out += '"';
  for (const Char c : text) {
    if (c == '\0') {
      out += {'\\', '0', '0', '0'};
      continue;
    }
    if (c == '\n' || c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace qel::icu_lua
