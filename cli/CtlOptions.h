// orvekctl's command line: the global options (anywhere on the line) and the command with its
// arguments.
#pragma once

#include <string>
#include <vector>

struct CtlOptions {
  bool help = false;
  bool json = false;
  bool simulate = false;
  bool simulateFactory = false;  // the simulated devices start from their factory state
  std::string model;             // --model
  int profile = 0;               // --profile; 0: the active one
  std::vector<std::string> command;  // the command and its arguments ("--help" kept for it)
  std::string error;             // empty unless the line could not be understood
};

CtlOptions ParseCtlOptions(const std::vector<std::string>& arguments);

// The text orvekctl --help prints.
std::string CtlUsage();
