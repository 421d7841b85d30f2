// orvek-driver as a whole: the command line, the window backend, the simulated devices, the
// hot-plug monitor and the start-up sequence around the main window.
#pragma once

#include <string>
#include <vector>

// Exit status: 0 after a normal run, after --help and when another instance was running (it
// was brought forward); 1 when the program cannot run (no display); 2 for a bad command line.
int RunDriver(const std::vector<std::string>& arguments);

// The sentence printed when the window backend cannot start.
std::string NoDisplayMessage(const std::string& backendName, const std::string& reason);
