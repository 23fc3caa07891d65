#pragma once

#include <optional>
#include <string>

#include "engine/charset_converter.h"
#include "pipeline/header_end.h"
#include "pipeline/transformers/transformer.h"

namespace qel {

// Converts a stream from PARAM_SOURCE_CHARSET to PARAM_TARGET_CHARSET. The names that hold at the
// first chunk stay in force until the reset.
class CharsetTransformer final : public QELTransformer {
 public:
  explicit CharsetTransformer(Logger log, StrayBytes strayBytes = StrayBytes::kReplace)
      : log_(log), strayBytes_(strayBytes) {}

  // The stream starts with a header block. That is not written in the body's character set, and
  // passes as it is.
  void expectHeader() { header_.emplace(); }

  QEL_ERROR transform(std::string_view chunk, std::string_view& out) override;
  QEL_ERROR finish(std::string_view chunk, std::string_view& out) override;
  QEL_ERROR reset() override;
  QEL_ERROR setParam(const ParamRecord& record) override;
  const char* name() const override { return "charset transformer"; }

 private:
  QEL_ERROR convert(std::string_view chunk, std::string_view& out, bool last);

  Logger log_;
  StrayBytes strayBytes_;
  std::string sourceCharset_;
  std::string targetCharset_;
  std::optional<ICUCharsetConverter> converter_;
  std::optional<HeaderEnd> header_;
  std::string joined_;  // header bytes and the converted text that follows them in one chunk
};

}  // namespace qel
