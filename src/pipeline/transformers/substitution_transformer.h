#pragma once

#include <cstdint>
#include <string>

#include "pipeline/transformers/transformer.h"

namespace qel {

// Holds a stream back until the analyser lets it go, and replaces spans in the bytes that go.
//
// Before each call, PARAM_FLUSH says how many of the held bytes may go, and PARAM_SUBSTITUTIONS
// gives records whose spans count from the first held byte. A flush uses the list up: records that
// are unchanged, empty, or reach past the flushed bytes are dropped.
class SubstitutionTransformer final : public QELTransformer {
 public:
  QEL_ERROR transform(std::string_view chunk, std::string_view& out) override;
  QEL_ERROR finish(std::string_view chunk, std::string_view& out) override;
  QEL_ERROR reset() override;
  QEL_ERROR setParam(const ParamRecord& record) override;
  const char* name() const override { return "substitution transformer"; }

 private:
  std::string_view applySubstitutions(std::string_view flushed);

  // The last output may view buffer_, so flushed bytes leave it only at the next call.
  std::string buffer_;
  size_t flushed_ = 0;
  std::string substituted_;

  std::string streamKind_;
  PropertyRecords substitutions_;
  bool flush_ = false;
  size_t flushLength_ = 0;
};

}  // namespace qel
