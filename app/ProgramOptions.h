// The command line of orvek-driver.
#pragma once

#include <string>
#include <vector>

struct ProgramOptions {
  bool help = false;
  // Run against a simulated wired mouse and a simulated receiver instead of the HID devices.
  bool simulate = false;
  // With simulate: the simulated devices start from their factory state instead of the state
  // they kept from the last run.
  bool simulateFactory = false;
  // With simulate: the receiver's mouse is not paired; pairing links it after a moment, or
  // (unpairable) never does.
  bool simulateUnlinked = false;
  bool simulateUnpairable = false;
  // --verbose: the diagnostic trace on stderr, as ORVEK_DEBUG=1 turns it on.
  bool verbose = false;
  // Save pictures of the main window into this folder and end (headless backend only).
  std::string screenshotFolder;
  // Every argument except the program name, joined by spaces: the start-up rules search it
  // (for "-autorun").
  std::wstring commandLine;
  // Empty unless the command line could not be understood.
  std::string error;
};

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);

// The text --help prints.
std::string ProgramUsage();
