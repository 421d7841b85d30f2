// One run of the flashing tool: starts it with its arguments (its console hidden: standard
// output and standard error on one pipe to us), hands every event of its output to the caller as
// it arrives, reads the output to its end and decides from the exit status and the end markers
// whether the flash worked.  Runs on the upgrade dialog's worker.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device/FlashOutputParser.h"

struct FlashToolResult {
  bool started = false;
  int errorNumber = 0;  // why it could not be started
  bool exitedNormally = false;
  int exitStatus = -1;
  bool succeeded = false;
  bool timedOut = false;  // it did not end within the limit and was ended
};

class FlashToolSession {
 public:
  static constexpr int kReadPieceBytes = 1024;
  // A flash takes seconds; a tool still running after this is hanging (waiting for a device that
  // never comes, or for a password nobody types) and is ended, so the dialog never waits forever.
  static constexpr std::chrono::milliseconds kLongestRun{std::chrono::minutes(5)};

  using EventSink = std::function<void(const FlashOutputParser::Event&)>;

  FlashToolResult Run(const std::wstring& program, const std::vector<std::wstring>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment, const EventSink& sink,
                      std::chrono::milliseconds limit = kLongestRun);
};
