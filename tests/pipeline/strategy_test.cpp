/*
 * Registers several detectors under the same names in a strategy and finds out which ones it kept.
 * The detectors do no work; each writes its own name to a shared list when reset. One
 * resetComponents() call therefore reveals the objects that the strategy holds.
 */
#include "pipeline/strategies/strategy.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

// Tells when it is reset.
class NamedDetector : public QELDetector {
 public:
  // The list is held by reference, so all detectors of a test write to the same one.
  NamedDetector(std::string name, std::vector<std::string>& resets)
      : QELDetector(Logger()), name_(std::move(name)), resets_(resets) {}

  const char* name() const override { return name_.c_str(); }
  QEL_ERROR reset() override {
    resets_.push_back(name_);
    return QEL_OK;
  }
  QEL_ERROR process(std::string_view) override { return QEL_OK; }
  QEL_ERROR finish(std::string_view) override { return QEL_OK; }
  std::string getCollected() override { return {}; }

 private:
  std::string name_;
  std::vector<std::string>& resets_;
};

class Registering : public QELAnalysisStrategy {
 public:
  explicit Registering(const SessionContext& session)
      : QELAnalysisStrategy(session, "registering strategy") {}

  QEL_ERROR analyse(const char*, AnalysisMode, std::string_view, ChunkPhase) override {
    return QEL_OK;
  }

  using QELAnalysisStrategy::addDetector;
  using QELAnalysisStrategy::resetComponents;
};

TEST(Strategy, ANameKeepsTheFirstObjectRegisteredUnderIt) {
  const qel_engine engine;
  const StorageList storages;
  Registering strategy({engine, storages, engine.m_options, {}});
  std::vector<std::string> resets;
  strategy.addDetector("a", std::make_unique<NamedDetector>("first a", resets));
  strategy.addDetector("a", std::make_unique<NamedDetector>("second a", resets));
  strategy.addDetector("b", std::make_unique<NamedDetector>("first b", resets));
  // A null pointer neither displaces the detector already held under "b" nor, under the new name
  // "c", leaves anything that a reset would touch.
  strategy.addDetector("b", std::unique_ptr<NamedDetector>());
  strategy.addDetector("c", std::unique_ptr<NamedDetector>());
  strategy.resetComponents();
  EXPECT_THAT(resets, ElementsAre("first a", "first b"));
}

}  // namespace
}  // namespace qel
