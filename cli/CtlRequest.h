// A request orvekctl hands to the running program over the single-instance socket, and the
// program's answer, as JSON texts:
//   request  {"args": ["set", "report-rate", "500"], "json": false, "model": "", "profile": 0,
//             "simulate": true, "folder": "/home/me"}
//   answer   {"status": 0, "out": "...", "err": "..."}
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CtlCommands.h"

struct CtlRequest {
  std::vector<std::string> args;  // the command and its arguments
  bool json = false;
  std::string model;  // --model, empty when not given
  int profile = 0;    // --profile, 0 when not given
  bool simulate = false;
  std::string folder;  // orvekctl's working folder: relative file names are below it

  std::string ToText() const;
  // None for a text that is not a request.
  static std::optional<CtlRequest> FromText(const std::string& text);
};

std::string AnswerToText(const CtlResult& result);
std::optional<CtlResult> AnswerFromText(const std::string& text);

// Whether --model names this model (its type, layout name or name, in any case).
bool ModelMatches(const std::string& wanted, int devType, const std::wstring& attr, const std::wstring& name);
