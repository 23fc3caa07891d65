// The scripted analysers that find things in a page: SN and WM report items, SEA only replaces.
//
// Each declares its runner last. The runner's state thus closes first, while all that a script's
// finalisers can reach through their handles is still there.
#pragma once

#include "pipeline/analysers/extendable_analyser.h"
#include "script/item_map.h"

namespace qel {

// Reports each item that its script has filled. The item's records, as the host has left them,
// then join the substitutions.
class ItemAnalyser : public ExtendableAnalyser {
 protected:
  using ExtendableAnalyser::ExtendableAnalyser;

  ItemMap items_;

 private:
  virtual QEL_Event itemEvent() const = 0;

  void collectResults(PropertyRecords& out) final;
  void resetHook() final;
};

class SNAnalyser final : public ItemAnalyser {
 public:
  explicit SNAnalyser(const SessionContext& session, lua_State* shared = nullptr);
  const char* name() const override { return "sn analyser"; }

 private:
  AnalyserSE& chunkRunner() override { return runner_; }
  QEL_ERROR runChunkScript(std::string_view text, PropertyRecords&, ChunkPhase) override;
  QEL_Event itemEvent() const override;

  SNAnalyserSE runner_;
};

class WMAnalyser final : public ItemAnalyser {
 public:
  explicit WMAnalyser(const SessionContext& session);
  const char* name() const override { return "wm analyser"; }

 private:
  AnalyserSE& chunkRunner() override { return runner_; }
  QEL_ERROR runChunkScript(std::string_view text, PropertyRecords&, ChunkPhase) override;
  QEL_Event itemEvent() const override;

  WMAnalyserSE runner_;
};

class SEAAnalyser final : public ExtendableAnalyser {
 public:
  explicit SEAAnalyser(const SessionContext& session);
  const char* name() const override { return "sea analyser"; }

 private:
  AnalyserSE& chunkRunner() override { return runner_; }
  QEL_ERROR runChunkScript(std::string_view text, PropertyRecords& out, ChunkPhase) override;
  void resetHook() override { runner_.unload(); }

  SEAAnalyserSE runner_;
};

}  // namespace qel
