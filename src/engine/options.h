#pragma once

#include <qelengine/qelengine.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/logger.h"

// The option block: one in each engine, and a copy in each session. QEL_Option gives the meanings.
struct qel_options {
  int m_log_level = QEL_LOG_TRACE;
  int m_cache_size = 0;
  int m_category_count = 24;
  std::array<uint8_t, QEL_ACTIVE_CATEGORIES_SIZE> m_active_categories = {0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t m_assign_threshold = 95;
  uint8_t m_suspicious_threshold = 70;
  uint8_t m_asap_categorization = 1;
  int m_research_level = QEL_RESEARCH_CONTENT_2;
  bool m_internal_retriever = false;
  std::optional<std::string> m_proxy;
  std::optional<std::string> m_cookie;
  uint8_t m_max_redirects = 3;
  std::optional<std::string> m_remote_categorizer;
  int m_strategy_type = QEL_STRATEGY_LEGACY;
  std::optional<std::string> m_output_encoding = "utf-8";
  bool m_skip_input_filter = false;
  bool m_post_filter = true;
  bool m_clean_headers = false;

  // Categories count from 1; 0 is never active.
  bool isCategoryActive(uint8_t category) const {
    return category != 0 && (m_active_categories[(category - 1) / 8] >> ((category - 1) % 8) & 1);
  }

  bool analysesContent() const { return m_research_level >= QEL_RESEARCH_CONTENT_1; }
};

namespace qel {

QEL_ERROR setEngineOption(qel_options& options, Logger log, int code, QEL_OptionValue value,
                          int size);

// Refuses the options that only an engine may change.
QEL_ERROR setSessionOption(qel_options& options, Logger log, int code, QEL_OptionValue value);

}  // namespace qel
