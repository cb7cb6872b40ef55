#pragma once
// Hands written compactly for tests: ranks followed by their suit letter, a/b/c for the numbered
// suits 0-2 and z for honours, e.g. "123a456b789c11z55z".
#include <string>
#include <vector>

#include "rules/RuleRecords.h"

namespace rulestest {

std::vector<uint8_t> tilesOf(const std::string& notation);
rules::CardIndexArray countsOf(const std::string& notation);
std::string notationOf(const rules::CardIndexArray& counts);
// Melds as "P:05 G:11" (peng, gang) with their centre tile values.
std::vector<rules::tagWeaveItem> meldsOf(const std::string& list);

}  // namespace rulestest
