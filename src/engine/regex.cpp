#include "engine/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/c_pointer.h"

namespace qel {
namespace {

PCRE2_SPTR bytesOf(std::string_view text) {
  return reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : "");
}

}  // namespace

struct Regex::Compiled {
  CPointer<pcre2_code, pcre2_code_free> code;
  CPointer<pcre2_match_context, pcre2_match_context_free> limits;
};

struct RegexSearch::Match {
  CPointer<pcre2_match_data, pcre2_match_data_free> data;
  std::string_view text;
  size_t groups = 0;  // up to the highest that took part
};

Regex::Regex(std::string_view pattern) : compiled_(std::make_unique<Compiled>()) {
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  compiled_->code.reset(
      pcre2_compile(bytesOf(pattern), pattern.size(), 0, &error, &errorOffset, nullptr));
  compiled_->limits.reset(pcre2_match_context_create(nullptr));
  if (error == PCRE2_ERROR_HEAP_FAILED || !compiled_->limits) throw std::bad_alloc();
  if (!compiled_->code) throw std::invalid_argument("bad pattern: " + std::string(pattern));

  // The default limit would make even a linear search give up on a text of ten megabytes.
  pcre2_set_match_limit(compiled_->limits.get(), UINT32_MAX);
  // Where this fails, the interpreter takes over.
  pcre2_jit_compile(compiled_->code.get(), PCRE2_JIT_COMPLETE);
}

Regex::~Regex() = default;

RegexSearch::RegexSearch(const Regex& regex) : regex_(regex), match_(std::make_unique<Match>()) {
  match_->data.reset(pcre2_match_data_create_from_pattern(regex.compiled_->code.get(), nullptr));
  if (!match_->data) throw std::bad_alloc();
}

RegexSearch::~RegexSearch() = default;

bool RegexSearch::find(std::string_view text, size_t from) {
  const int answer = pcre2_match(regex_.compiled_->code.get(), bytesOf(text), text.size(), from, 0,
                                 match_->data.get(), regex_.compiled_->limits.get());
  if (answer == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
  match_->text = text;
  match_->groups = answer > 0 ? answer : 0;
  return answer > 0;
}

std::optional<std::string_view> RegexSearch::group(size_t number) const {
  if (number >= match_->groups) return std::nullopt;
  const PCRE2_SIZE* span = pcre2_get_ovector_pointer(match_->data.get()) + 2 * number;
  if (span[0] == PCRE2_UNSET) return std::nullopt;
  return match_->text.substr(span[0], span[1] - span[0]);
}

}  // namespace qel
