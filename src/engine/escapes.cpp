/*
 * Escapes text byte by byte into a new string. escape chooses the routine by mode, and returns a
 * plain copy for kNone or a number outside the enum.
 */
#include "engine/escapes.h"

#include "engine/ascii.h"

namespace qel {
namespace {

// The byte is unsigned so that the shift gives 0 to 15: 0xE9 yields digits 14 and 9, "E9". A
// negative char would index before the table.
void appendHex(std::string& out, std::string_view prefix, unsigned char byte, const char* digits) {
  out += prefix;
  out += digits[byte >> 4];
  out += digits[byte & 0xF];
}

std::string urlEncode(std::string_view text) {
  constexpr std::string_view kUnreservedMarks = "-_.!~*'()";
  std::string out;
  for (const char c : text) {
    if (c == ' ') {
      // A plus means a space in form fields only; in a URL's path it would stay a plus.
      out += '+';
    } else if (isAsciiLetter(c) || isAsciiDigit(c) || kUnreservedMarks.find(c) != text.npos) {
      out += c;
    } else {
      appendHex(out, "%", c, "0123456789ABCDEF");
    }
  }
  return out;
}

// Reads up to the first NUL.
std::string jsonEscape(std::string_view text) {
  // The tables run in parallel and must change together: a line feed is at index 5 in this one,
  // and index 5 in the next is 'n'.
  constexpr std::string_view kEscaped = "\"\\/\b\t\n\r";
  constexpr std::string_view kEscapeLetters = "\"\\/btnr";
  std::string out;
  for (const char c : text.substr(0, text.find('\0'))) {
    if (const size_t which = kEscaped.find(c); which != kEscaped.npos) {
      out += '\\';
      out += kEscapeLetters[which];
    } else if (static_cast<unsigned char>(c) < ' ') {
      appendHex(out, "\\u00", c, "0123456789abcdef");
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string escape(std::string_view text, EscapeMode mode) {
  switch (mode) {
    case EscapeMode::kUrl: return urlEncode(text);
    case EscapeMode::kJson: return jsonEscape(text);
    // The second pass escapes what the first one added: a quote becomes \" and then \\\".
    case EscapeMode::kDoubleJson: return jsonEscape(jsonEscape(text));
    case EscapeMode::kNone: break;
  }
  return std::string(text);
}

}  // namespace qel
