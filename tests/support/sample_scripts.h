// Small scripts for sessions of every strategy, shared by the tests, the fuzzers and the
// benchmarks.
#pragma once

#include <string>
#include <vector>

#include "support/host.h"

namespace qel::test {

// Each of these is a script's source, made from the Lua `body` of its entry point. The names of the
// arguments stand in the comments; `q` is the qel_engine module.

// url, data, kind
std::string mainScript(const std::string& body);
std::string detectorScript(const std::string& id, const std::string& body);
// data and those of items, storages, substs, cats, level, asap, phase, url that the strategy
// passes. The body is not run for the clear call.
std::string chunkScript(QEL_StrategyType strategy, const std::string& id, const std::string& body);
// url, storages, cats. The answer is added.
std::string urlScript(QEL_StrategyType strategy, const std::string& body);

// A chunk script's body that replaces every `word` and consumes all that cannot begin one.
std::string replacing(const std::string& word, const std::string& replacement);

// Loads the scripts as the strategy's database, and for CAT an empty URL database.
void loadScripts(Engine& engine, QEL_StrategyType strategy,
                 const std::vector<std::string>& scripts);

// The same for scripts that give every page the type "text/x-page-view" and run `body` on it.
void loadChunkScript(Engine& engine, QEL_StrategyType strategy, const std::string& body);

// A URL database and scripts for any strategy, which between them use most of the library:
//  - listed.example and the keyword "jackpot" are category 3;
//  - a URL that holds "skip" is not wanted by the detector scripts;
//  - the text of each <b> element is an item's subject, and the word "secret" becomes "hidden!".
void loadSampleBases(Engine& engine, QEL_StrategyType strategy);

// What loadSampleBases loads, unpacked.
std::string sampleUrlBase();
std::string sampleScriptBase(QEL_StrategyType strategy);
QEL_StorageType scriptStorageOf(QEL_StrategyType strategy);

}  // namespace qel::test
