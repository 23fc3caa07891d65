// How a strategy talks to its detectors, transformers and analysers: by numbered parameters.
#pragma once

#include <qelengine/qelengine.h>

#include <string>
#include <string_view>

#include "engine/properties.h"

namespace qel {

// Each id uses the field of ParamRecord that stands beside it.
enum ParamId {
  PARAM_DEFAULT_CONTENT_TYPE = 0,    // text
  PARAM_DEFAULT_CHARSET = 1,         // text
  PARAM_HEADER_THRESHOLD = 2,        // number
  PARAM_CONTENT_THRESHOLD = 3,       // number
  PARAM_MIN_CONFIDENCE = 4,          // number
  PARAM_STREAM_KIND = 5,             // text
  PARAM_CONTENT_TYPE = 6,            // text
  PARAM_CHARSET = 7,                 // text
  PARAM_SOURCE_CHARSET = 8,          // text
  PARAM_TARGET_CHARSET = 9,          // text
  PARAM_CONTENT_LENGTH = 10,         // number
  PARAM_CONTENT_LENGTH_OFFSET = 11,  // number
  PARAM_SUBSTITUTIONS = 12,          // list
  PARAM_FLUSH = 14,                  // flag and number
  PARAM_SCRIPT_NAME = 15,            // text
  PARAM_URL = 17,                    // text
  PARAM_SKIP_CHUNKS = 19,            // flag
  PARAM_ASAP = 20,                   // flag
  PARAM_ASSIGN_THRESHOLD = 21,       // number
  PARAM_RESEARCH_LEVEL = 22,         // number
  PARAM_RETRIEVAL = 23,              // flag
};

struct ParamRecord {
  ParamId id = PARAM_DEFAULT_CONTENT_TYPE;
  bool flag = false;
  int number = 0;
  std::string text = {};
  PropertyRecords list = {};
};

// What detectors, transformers and analysers have in common.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Opens the component's log lines.
  virtual const char* name() const = 0;

  // Back to the state before the first chunk of a page.
  virtual QEL_ERROR reset() = 0;

  // A component that has parameters answers QEL_BAD_ARGUMENT to an id that is not one of them.
  virtual QEL_ERROR setParam(const ParamRecord&) { return QEL_OK; }
  virtual QEL_ERROR getParam(ParamRecord&) { return QEL_OK; }

  QEL_ERROR setFlag(ParamId id, bool flag) { return setParam({.id = id, .flag = flag}); }
  QEL_ERROR setNumber(ParamId id, int number) { return setParam({.id = id, .number = number}); }
  QEL_ERROR setText(ParamId id, std::string_view text) {
    return setParam({.id = id, .text = std::string(text)});
  }

  // A parameter that the component does not have reads as empty.
  ParamRecord param(ParamId id) {
    ParamRecord record{.id = id};
    getParam(record);
    return record;
  }
};

}  // namespace qel
