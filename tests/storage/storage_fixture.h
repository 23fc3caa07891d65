#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "storage/storage_factory.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

namespace qel {

inline void PrintTo(const QueryResultEntry& entry, std::ostream* out) {
  *out << '{' << int{entry.category} << ", " << entry.text << ", " << entry.weight << ", "
       << entry.begin << ", " << entry.end << '}';
}

class StorageTest : public testing::Test {
 protected:
  StorageTest() { engine_.m_log = Logger(test::LogRecorder::callback); }

  std::unique_ptr<ZStorage> create(QEL_StorageType type) {
    return Factory::createStorage(type, engine_);
  }

  testing::AssertionResult logged(int level, const std::string& line) const {
    if (log_.has(level, line)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not in the log:\n" << log_.text();
  }

  test::LogRecorder log_;
  test::TempDir dir_;
  qel_engine engine_;
};

}  // namespace qel
