#include "device/FlashToolSession.h"

#include <algorithm>

#include "platform/os/ChildProcess.h"

FlashToolResult FlashToolSession::Run(const std::wstring& program, const std::vector<std::wstring>& arguments,
                                      const std::vector<std::pair<std::string, std::string>>& environment,
                                      const EventSink& sink, std::chrono::milliseconds limit) {
  FlashToolResult result;
  plat::ChildProcess tool;
  if (!tool.Start(program, arguments, environment)) {
    result.errorNumber = tool.ErrorNumber();
    return result;
  }
  result.started = true;
  FlashOutputParser parser;
  auto hand = [&](const std::vector<FlashOutputParser::Event>& events) {
    if (!sink) return;
    for (const FlashOutputParser::Event& e : events) sink(e);
  };
  char piece[kReadPieceBytes];
  // To the end of the output: a marker is never taken for the end of the tool.  The tool runs in
  // real time, so its limit is measured on the steady clock.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      tool.Terminate();
      break;
    }
    const int n = tool.Read(piece, sizeof piece, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (n < 0) break;
    hand(parser.Feed(std::string_view(piece, static_cast<std::size_t>(n))));
  }
  hand(parser.Finish());
  result.exitedNormally = tool.Wait();
  result.exitStatus = tool.ExitStatus();
  result.succeeded = !result.timedOut && parser.Succeeded(result.exitedNormally, result.exitStatus);
  return result;
}
