#pragma once

#include "pipeline/detectors/message_detector.h"

namespace qel {

// Settles the content type and character set of a request from its header alone. It collects a POST
// request until it has the whole body that Content-Length names.
class HTTPMethodsDetector final : public MessageDetector {
 public:
  using MessageDetector::MessageDetector;

  QEL_ERROR reset() override;
  const char* name() const override { return "http methods detector"; }

 private:
  // A plain Content-Type line overrules a multipart one. Among equals the first counts.
  enum class TypeSource { kNone, kMultipart, kPlain };

  bool examine(std::string_view chunk) override;
  void examineLast(std::string_view chunk) override;
  void readHeaderLine(std::string_view line) override;
  void setContentType(TypeSource source, std::string_view type);
  bool isDone() const;

  TypeSource typeSource_ = TypeSource::kNone;
};

}  // namespace qel
