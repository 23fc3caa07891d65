#pragma once

#include <memory>
#include <string_view>

#include "pipeline/analysers/analyser.h"
#include "pipeline/categorizers.h"

struct lua_State;

namespace qel::Factory {

// Null for a name that it does not know. The categorizer may be null, and must outlive the
// analyser.
std::unique_ptr<QELAnalyser> createAnalyser(const SessionContext& session,
                                            ZCategorizer* categorizer, std::string_view name);

// "cat" or "sn", with its scripts in a state that it borrows from its strategy. Null for any other.
std::unique_ptr<QELAnalyser> createScriptAnalyser(const SessionContext& session,
                                                  std::string_view name, lua_State* state);

}  // namespace qel::Factory
