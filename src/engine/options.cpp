/*
 * Applies option codes and their values to a qel_options. setEngineOption maps each code to a
 * field through small setters, several of which log what they did. setSessionOption first refuses
 * the codes that belong to the engine and those out of range, then hands nearly all others to
 * setEngineOption. A value is a number or, for texts and the category bitmap, an address carried
 * in that number. User names, passwords and cookies are masked on their way to the log.
 */
#include "engine/options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/default_log.h"

namespace qel {
namespace {

constexpr int kNoOption = 0;
constexpr char kMask[] = "***";

// An option's text as the log may show it. Allocates nothing, because it also serves the line that
// reports a lack of memory; a very long address is cut short.
class MaskedAddress {
 public:
  explicit MaskedAddress(const char* address) : shown_(address) {
    // The last '@' counts, because a password may hold one too. Stopping at the first would show
    // the rest of the password.
    const char* host = address ? std::strrchr(address, '@') : nullptr;
    if (!host) return;
    // A password may hold "://" too, but only after the colon that ends the user's name.
    const char* colon = std::strchr(address, ':');
    const bool hasScheme = colon && colon < host && std::strncmp(colon, "://", 3) == 0;
    const int schemeLength = hasScheme ? static_cast<int>(colon + 3 - address) : 0;
    // host starts at the '@', which therefore stays visible. At most 511 characters and the
    // closing NUL are written.
    std::snprintf(masked_, sizeof masked_, "%.*s%s%s", schemeLength, address, kMask, host);
    shown_ = masked_;
  }
  // A copy would still point into the buffer of the object it was copied from.
  MaskedAddress(const MaskedAddress&) = delete;

  const char* text() const { return shown_; }

 private:
  char masked_[512];
  const char* shown_;
};

// Logs the field after the cast, so the line shows what was stored and not what was passed.
template <class Field>
QEL_ERROR setNumber(Field& field, QEL_OptionValue value, Logger log, LogFormat<LogNumber> line) {
  field = static_cast<Field>(value);
  log.debug(line, field);
  return QEL_OK;
}

QEL_ERROR setSwitch(bool& field, QEL_OptionValue value) {
  field = value > 0;
  return QEL_OK;
}

// `shown` stands for the text in the log.
QEL_ERROR setText(std::optional<std::string>& field, const char* text, const char* shown,
                  Logger log, LogFormat<LogText> failure,
                  std::optional<LogFormat<LogText>> success = std::nullopt) {
  // The old text goes first: a null text clears the option, and a lack of memory leaves it empty,
  // not at its old value. The new text must therefore not point into the field.
  field.reset();
  try {
    if (text) field = text;
  } catch (const std::bad_alloc&) {
    log.error(failure, shown);
    return QEL_NO_MEMORY;
  }
  // The cookie is set without a success line, so the log mentions it only on failure.
  if (success) log.debug(*success, shown);
  return QEL_OK;
}

QEL_ERROR setActiveCategories(qel_options& options, const void* bitmap, int size, Logger log) {
  log.trace("Option: active cats\n");
  auto& active = options.m_active_categories;
  if (bitmap && size > 0) {
    // Copies no more than the array holds. A shorter bitmap replaces just the first bytes and
    // leaves the rest as they were.
    std::memcpy(active.data(), bitmap, std::min<size_t>(size, active.size()));
  } else {
    // A null bitmap, or a size of zero or less, switches every category off.
    active.fill(0);
  }
  return QEL_OK;
}

// The caller has already reduced the value to on or off, so any two positive values count as the
// same setting.
QEL_ERROR setInternalRetriever(qel_options& options, bool on, Logger log) {
  if (options.m_internal_retriever != on) {
    return setNumber(options.m_internal_retriever, on, log, "Setting internal retriever to %d\n");
  }
  log.debug("Internal retriever already set to %d\n", on);
  return QEL_OK;
}

// The line takes no arguments, and a percent sign in it would not compile.
struct Refusal {
  QEL_Option option;
  LogFormat<> line;
};

// setSessionOption searches this table before anything else, so these codes do not reach
// setEngineOption from there. That matters for the log level, which would change for the whole
// process.
constexpr Refusal kEngineOnlyOptions[] = {
    {QEL_OPT_LOG_LEVEL, "Log level cannot be changed for a session\n"},
    {QEL_OPT_CACHE_SIZE, "Cache size cannot be changed for a session\n"},
    {QEL_OPT_CATEGORY_COUNT, "Number of categories cannot be changed for a session\n"},
    {QEL_OPT_ACTIVE_CATEGORIES, "Active categories cannot be changed for a session\n"},
    {QEL_OPT_INTERNAL_RETRIEVER, "Retrieving policy cannot be changed for a session\n"},
    {QEL_OPT_PROXY, "Proxy cannot be changed for a session\n"},
    {QEL_OPT_COOKIE, "Cookie cannot be changed for a session\n"},
    {QEL_OPT_MAX_REDIRECTS, "Redirect counter cannot be changed for a session\n"},
    {QEL_OPT_REMOTE_CATEGORIZER, "Remote categorizer cannot be changed for a session\n"},
};

}  // namespace

QEL_ERROR setEngineOption(qel_options& options, Logger log, int code, QEL_OptionValue value,
                          int size) {
  // Only the text and bitmap cases use this pointer; for the others the value is a plain number.
  const auto* text = reinterpret_cast<const char*>(value);
  switch (code) {
    // Zero is a bad argument, while other codes without a case are unsupported.
    case kNoOption: return QEL_BAD_ARGUMENT;
    case QEL_OPT_LOG_LEVEL:
      // Affects every engine that logs through defaultLog. It is set before the line below, which
      // is thus judged by the new level.
      currentLogLevel = static_cast<int>(value);
      return setNumber(options.m_log_level, value, log, "Setting loglevel to %d\n");
    case QEL_OPT_CACHE_SIZE:
      // Stores and logs 0, whatever value was passed.
      return setNumber(options.m_cache_size, 0, log, "Setting cache size to %d\n");
    case QEL_OPT_CATEGORY_COUNT:
      return setNumber(options.m_category_count, value, log,
                       "Setting number of categories to %d\n");
    case QEL_OPT_ACTIVE_CATEGORIES: return setActiveCategories(options, text, size, log);
    case QEL_OPT_ASSIGN_THRESHOLD:
      return setNumber(options.m_assign_threshold, value, log, "Setting assign threshold to %d\n");
    case QEL_OPT_SUSPICIOUS_THRESHOLD:
      return setNumber(options.m_suspicious_threshold, value, log,
                       "Setting suspicious threshold to %d\n");
    case QEL_OPT_ASAP_CATEGORIZATION:
      return setNumber(options.m_asap_categorization, value, log,
                       "Setting asap categorization to %d\n");
    case QEL_OPT_RESEARCH_LEVEL:
      return setNumber(options.m_research_level, value, log, "Setting research level to %d\n");
    case QEL_OPT_INTERNAL_RETRIEVER: return setInternalRetriever(options, value > 0, log);
    case QEL_OPT_PROXY:
      // The temporary MaskedAddress lives until the whole return expression is done, so its text
      // is still valid when setText logs it.
      return setText(options.m_proxy, text, MaskedAddress(text).text(), log,
                     "Failed to set proxy to %s\n", LogFormat<LogText>("Setting proxy to %s\n"));
    case QEL_OPT_COOKIE:
      // The mask stands in for the whole cookie, so no part of it is logged.
      return setText(options.m_cookie, text, kMask, log, "Failed to set cookie to %s\n");
    case QEL_OPT_MAX_REDIRECTS:
      return setNumber(options.m_max_redirects, value, log, "Setting max redirects to %d\n");
    case QEL_OPT_REMOTE_CATEGORIZER:
      return setText(options.m_remote_categorizer, text, MaskedAddress(text).text(), log,
                     "Failed to set remote categorizer to %s\n",
                     LogFormat<LogText>("Setting remote categorizer to %s\n"));
    case QEL_OPT_STRATEGY:
      return setNumber(options.m_strategy_type, value, log, "Setting global strategy type to %d\n");
    case QEL_OPT_OUTPUT_ENCODING:
      return setText(options.m_output_encoding, text, text, log,
                     "Failed to set output encoding to %s\n",
                     LogFormat<LogText>("Setting output encoding to %s\n"));
    case QEL_OPT_SKIP_INPUT_FILTER: return setSwitch(options.m_skip_input_filter, value);
    case QEL_OPT_POST_FILTER: return setSwitch(options.m_post_filter, value);
    case QEL_OPT_CLEAN_HEADERS: return setSwitch(options.m_clean_headers, value);
    default: log.debug("Unsupported engine option with code %d\n", code); return QEL_UNSUPPORTED;
  }
}

QEL_ERROR setSessionOption(qel_options& options, Logger log, int code, QEL_OptionValue value) {
  for (const Refusal& refusal : kEngineOnlyOptions) {
    if (refusal.option != code) continue;
    log.debug(refusal.line);
    return QEL_NOT_APPLICABLE;
  }
  // Zero passes this test and gets QEL_BAD_ARGUMENT from setEngineOption. The upper bound has to
  // move when an option with a higher number is added.
  if (code < kNoOption || code > QEL_OPT_CLEAN_HEADERS) {
    log.debug("Unsupported session option with code %d\n", code);
    return QEL_UNSUPPORTED;
  }
  // Handled here only so that the log line names the session; the same field is set as for an
  // engine.
  if (code == QEL_OPT_STRATEGY) {
    return setNumber(options.m_strategy_type, value, log, "Setting session strategy type to %d\n");
  }
  // A size of 0 is enough, because the one option that reads it, the category bitmap, was refused
  // above.
  return setEngineOption(options, log, code, value, 0);
}

}  // namespace qel
