#include "support/charsets.h"

#include <iconv.h>

#include <stdexcept>

namespace qel::test {
namespace {

std::string convert(std::string_view text, const char* from, const char* to) {
  const iconv_t converter = ::iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no such character set");

  std::string out(text.size() * 8 + 8, '\0');
  char* source = const_cast<char*>(text.data());
  char* target = out.data();
  size_t left = text.size();
  size_t room = out.size();
  ::iconv(converter, &source, &left, &target, &room);
  ::iconv(converter, nullptr, nullptr, &target, &room);
  ::iconv_close(converter);
  if (left != 0) throw std::runtime_error(std::string("not convertible to ") + to);
  out.resize(out.size() - room);
  return out;
}

}  // namespace

std::string encode(std::string_view utf8, const char* charset) {
  return convert(utf8, "UTF-8", charset);
}

std::string decode(std::string_view bytes, const char* charset) {
  return convert(bytes, charset, "UTF-8");
}

}  // namespace qel::test
