#pragma once
// What a runner's scene dump says about the table: every seat's hand, melds and river, the wall,
// the turn and the stage, as one comparable text (empty when the dump shows no table). A hand is
// taken as the tiles it holds, whatever their order.
#include <string>

namespace integrationtest {

std::string tableStateOfDump(const std::string& dumpJson);

}  // namespace integrationtest
