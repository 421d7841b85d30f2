// orvekctl from its arguments to its answer: options, then either the hand-off to the running
// program or the standalone run (with the simulated mice for --simulate).
#pragma once

#include <string>
#include <vector>

#include "cli/CtlCommands.h"

// arguments: without the program name.  Nothing is printed; the caller prints out and err.
CtlResult RunCtl(const std::vector<std::string>& arguments);
