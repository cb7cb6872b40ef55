#pragma once
// The services tests' name for the shared child-process helper.
#include "tests/support/ChildProcess.h"

namespace servicetest {
using testsupport::ChildProcess;
}  // namespace servicetest
