#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pipeline/detectors/detector.h"

namespace qel {

// The base of the detectors that read an HTTP message. It collects the header block and the content
// behind it, and has each header line read once, when it is whole. So the findings do not depend on
// how the block is split, and the time is linear in its size.
//
// Takes PARAM_DEFAULT_CHARSET and PARAM_STREAM_KIND. Gives PARAM_CONTENT_TYPE, PARAM_CHARSET,
// PARAM_CONTENT_LENGTH and PARAM_CONTENT_LENGTH_OFFSET, the last two as 0 while unknown.
class MessageDetector : public QELDetector {
 public:
  using QELDetector::QELDetector;

  // A decision stands until the reset, and the chunks that come after it are not collected.
  QEL_ERROR process(std::string_view chunk) final;
  QEL_ERROR finish(std::string_view chunk) final;
  std::string getCollected() final;
  QEL_ERROR reset() override;
  QEL_ERROR setParam(const ParamRecord& record) override;
  QEL_ERROR getParam(ParamRecord& record) override;

  // The message names a character set that cannot be converted here. It is read in a guess, which
  // is good enough to analyse it but not to write it.
  bool namesUnusableCharset() const { return message_.namesUnusableCharset; }

 protected:
  struct ContentLength {
    int32_t value = 0;
    int32_t offset = 0;  // of its digits in the stream
  };

  struct Message {
    std::string streamKind;
    std::string defaultCharset;
    std::string contentType;
    std::string charset;
    std::optional<ContentLength> contentLength;
    std::string header;
    std::string content;
    bool headersComplete = false;
    bool namesUnusableCharset = false;
  };

  // Collects a chunk that is not empty, and answers whether that decides.
  virtual bool examine(std::string_view chunk) = 0;
  // The same for the last chunk, which may be empty and decides in any case.
  virtual void examineLast(std::string_view chunk) = 0;
  // `line` ends with its line feed.
  virtual void readHeaderLine(std::string_view line) = 0;

  // Adds the chunk to the header block up to its end, "\r\n\r\n", and the rest to the content.
  void collect(std::string_view chunk);

  // Sets the character set to the name in lower case, or to none when it is not usable.
  void setCharsetIfUsable(std::string_view name);

  Message message_;

 private:
  struct Lines {
    std::string unfinished;
    size_t offset = 0;  // of the unfinished line in the stream
    bool afterCrLf = false;
  };

  void endLine(std::string_view line);
  void parseContentLength(std::string_view line);

  Lines lines_;
  bool decided_ = false;
};

}  // namespace qel
