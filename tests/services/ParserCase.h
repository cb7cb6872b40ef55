#pragma once
// A table row of a result-parser test: the result text and the expected dictionary (see
// servicetest::describe), with a note saying which rule it checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/MallNetCallback.h"
#include "tests/services/ServiceTestSupport.h"

namespace servicetest {

struct ParserCase {
    const char* rule;
    std::string text;
    std::string expected;
};

inline void expectParses(MallResultParser parser, const std::vector<ParserCase>& cases) {
    for (const ParserCase& c : cases) EXPECT_EQ(describe(parser(c.text)), c.expected) << c.rule << "\n" << c.text;
}

}  // namespace servicetest
