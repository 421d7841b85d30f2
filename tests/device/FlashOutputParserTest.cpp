// The flashing tool's console output, fed in pieces as a pipe delivers it.
#include <gtest/gtest.h>

#include "device/FlashOutputParser.h"
#include "platform/os/TextConvert.h"

namespace {

using Kind = FlashOutputParser::Event::Kind;

// The events of the pieces in order, written as "P57", "T<text>", "D", "N".
std::vector<std::string> Events(const std::vector<std::string>& pieces) {
  FlashOutputParser parser;
  std::vector<std::string> out;
  auto note = [&](const std::vector<FlashOutputParser::Event>& events) {
    for (const auto& e : events) {
      switch (e.kind) {
        case Kind::Progress:
          out.push_back("P" + std::to_string(e.percent));
          break;
        case Kind::Text:
          out.push_back("T" + plat::ToUtf8(e.text));
          break;
        case Kind::Done:
          out.push_back("D");
          break;
        case Kind::NoDevice:
          out.push_back("N");
          break;
      }
    }
  };
  for (const std::string& piece : pieces) note(parser.Feed(piece));
  note(parser.Finish());
  return out;
}

TEST(FlashOutputParser, Table) {
  const std::string bar = "Download\t[=========================]";
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {{bar + "  57%\n"}, {"P57"}},
      {{bar + "100%\r" + bar + "  5%\r"}, {"P100", "P5"}},
      // Markers cut by the pipe are found once the line is whole.
      {{"Downl", "oad\t[=========", "================]  42", "%\n"}, {"P42"}},
      {{"All images burn succ", "essfully\n"}, {"D"}},
      {{"Download do", "ne"}, {"D"}},  // the last line needs no end
      {{"No DFU capable USB", " device found\n"}, {"N"}},
      // A percent sign right after the marker, or no digits: no progress, no crash.
      {{bar + "%\n"}, {}},
      {{bar + "7%\n"}, {"P7"}},
      {{"%\n12%\n"}, {"T%", "T12%"}},
      {{bar + " 1234%\n"}, {"P100"}},  // three digits at most, never above 100
      {{"Switching\n\n  \nError: lost\n"}, {"TSwitching", "TError: lost"}},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& p : c.pieces) joined += p + "|";
    EXPECT_EQ(Events(c.pieces), c.events) << joined;
  }
}

TEST(FlashOutputParser, SuccessNeedsTheMarkerAndStatusZeroAndNoMissingDevice) {
  struct Case {
    std::string output;
    bool exitedNormally;
    int status;
    bool succeeded;
  };
  const Case cases[] = {
      {"Download done\nAll images burn successfully\n", true, 0, true},
      {"Download done\n", true, 5, false},           // the status decides against the marker
      {"Switching...\n", true, 0, false},            // no end marker
      {"No DFU capable USB device found\nDownload done\n", true, 0, false},
      {"All images burn successfully\n", false, 0, false},  // killed by a signal
  };
  for (const Case& c : cases) {
    FlashOutputParser parser;
    parser.Feed(c.output);
    parser.Finish();
    EXPECT_EQ(parser.Succeeded(c.exitedNormally, c.status), c.succeeded) << c.output;
  }
}

}  // namespace
