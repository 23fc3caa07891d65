#include "pipeline/transformers/charset_transformer.h"

#include "engine/buffers.h"

namespace qel {

QEL_ERROR CharsetTransformer::transform(std::string_view chunk, std::string_view& out) {
  return convert(chunk, out, /*last=*/false);
}

QEL_ERROR CharsetTransformer::finish(std::string_view chunk, std::string_view& out) {
  return convert(chunk, out, /*last=*/true);
}

QEL_ERROR CharsetTransformer::convert(std::string_view chunk, std::string_view& out, bool last) {
  if (sourceCharset_.empty() || targetCharset_.empty()) return QEL_NOT_APPLICABLE;
  if (!converter_) converter_.emplace(log_, sourceCharset_, targetCharset_, strayBytes_);

  const size_t headerSize = header_ ? header_->take(chunk) : 0;
  const std::string_view body = chunk.substr(headerSize);
  const std::optional<std::string_view> converted = converter_->convert(body, last);
  if (!converted) return QEL_NOT_APPLICABLE;

  if (converted->data() == body.data()) {
    out = chunk;
  } else if (headerSize == 0) {
    out = *converted;
  } else {
    out = joined_.assign(chunk.substr(0, headerSize)).append(*converted);
  }
  return QEL_OK;
}

QEL_ERROR CharsetTransformer::reset() {
  sourceCharset_.clear();
  targetCharset_.clear();
  converter_.reset();
  header_.reset();
  release(joined_);
  return QEL_OK;
}

QEL_ERROR CharsetTransformer::setParam(const ParamRecord& record) {
  switch (record.id) {
    case PARAM_SOURCE_CHARSET: sourceCharset_ = record.text; return QEL_OK;
    case PARAM_TARGET_CHARSET: targetCharset_ = record.text; return QEL_OK;
    default: return QEL_BAD_ARGUMENT;
  }
}

}  // namespace qel
