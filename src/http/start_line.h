#pragma once

#include <string_view>

#include "engine/logger.h"

namespace qel {

enum class MessageKind { kUnknown, kRequest, kResponse10, kResponse11, kOtherResponse };

// What the start line settles.
struct StartLine {
  MessageKind m_message_kind = MessageKind::kUnknown;
  bool m_skip = false;

  bool isResponse() const {
    return m_message_kind != MessageKind::kUnknown && m_message_kind != MessageKind::kRequest;
  }
};

// `line` includes its line feed. One that is too short to tell leaves the kind unknown.
StartLine HttpFilterCheckStartLine(std::string_view line, const Logger& log);

}  // namespace qel
