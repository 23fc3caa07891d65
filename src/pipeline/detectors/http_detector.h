#pragma once

#include <cstdint>
#include <string>

#include "pipeline/detectors/charset_clues.h"
#include "pipeline/detectors/message_detector.h"
#include "pipeline/detectors/request_url.h"

namespace qel {

// Settles the content type and character set of a request or a response. When the header names no
// usable character set it tries a byte-order mark, automatic detection, the meta tags, a label of
// Latin-1 and the default, in this order. A stream without "\r\n\r\n" is all header, and gets the
// defaults.
//
// Also takes PARAM_DEFAULT_CONTENT_TYPE, PARAM_MIN_CONFIDENCE, and the sizes at which it stops
// waiting (0 for never): PARAM_CONTENT_THRESHOLD, and PARAM_HEADER_THRESHOLD, whose chunk is not
// collected. Also gives the PARAM_URL of a request.
class HTTPDetector final : public MessageDetector {
 public:
  using MessageDetector::MessageDetector;

  QEL_ERROR reset() override;
  QEL_ERROR setParam(const ParamRecord& record) override;
  QEL_ERROR getParam(ParamRecord& record) override;
  const char* name() const override { return "http detector"; }

 private:
  struct Settings {
    std::string defaultContentType;
    uint32_t headerThreshold = 0;
    uint32_t contentThreshold = 0;
    uint32_t minConfidence = 0;
  };

  bool examine(std::string_view chunk) override;
  void examineLast(std::string_view chunk) override;
  void readHeaderLine(std::string_view line) override;

  bool examineHeader(std::string_view chunk);
  bool examineContent(std::string_view chunk);
  bool isDone() const;
  void parseContentType(std::string_view line);
  void giveUpOnHeader();
  void defaultMissingContentType();

  bool charsetFromPartOfContent();
  bool charsetFromContent();
  bool charsetFromBom();
  bool charsetAutoDetect(uint32_t minConfidence);
  bool charsetFromMeta();
  bool charsetFromLatin1Label();

  CharsetGuesser guesser_;
  Settings settings_;
  RequestUrl requestUrl_;
  bool hasContentTypeLine_ = false;
  bool isLabelledLatin1_ = false;  // by the header or a meta tag, which then name no set
  size_t nextAutoDetection_ = 0;   // the size of content that is worth another try
};

// Sets what the strategies assume of a response that does not describe itself.
void setResponseDefaults(QELDetector& detector);

}  // namespace qel
