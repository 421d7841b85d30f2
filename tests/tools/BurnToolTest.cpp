// The flashing tool against the simulated devices: in this process on the simulator's bus, and as
// the program starts it, a process of its own that reaches the bus through the bridge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "device/FlashToolSession.h"
#include "platform/os/TextConvert.h"
#include "sim/SimBridgeServer.h"
#include "sim/SimHidBackend.h"
#include "tests/support/TempDir.h"
#include "tools/burntool/BurnTool.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::uint16_t kVid = 0x7a3c;
constexpr std::uint16_t kKestrel = 0x1101;
constexpr std::uint16_t kMerlinReceiver = 0x1203;

// Builds the path of a shipped package in the program folder's firmware/ directory;
// ORVEK_PROGRAM_DIR is joined with no separator added, so its value has to end in one.
std::string Shipped(const std::string& name) {
  return std::string(ORVEK_PROGRAM_DIR) + "firmware/" + name;
}

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string, which is
// why the bad-package test asserts the good package is not empty before mutating it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The major/minor field holds major in its high four bits and minor in its low four, so 0x10 with
// patch 10 reads "1.0.10"; receivers keep their version in separate fields, chosen here by device
// kind.
std::string VersionOf(const sim::SimDevice& device) {
  const sim::SimDeviceState s = device.State();
  const bool receiver = device.GetKind() == sim::SimDevice::Kind::Receiver;
  const int mm = receiver ? s.receiver_fw_major_minor : s.fw_major_minor;
  const int patch = receiver ? s.receiver_fw_patch : s.fw_patch;
  return std::to_string(mm >> 4) + "." + std::to_string(mm & 0xF) + "." + std::to_string(patch);
}

class BurnToolTest : public ::testing::Test {
 protected:
  // Plugs a new simulated wired mouse on each call; the bad-package loop unplugs it at the end of
  // every case so only one mouse is on the bus at a time.
  std::shared_ptr<sim::SimDevice> PlugMouse() {
    auto mouse = sim::SimDevice::WiredMouse(kVid, kKestrel);
    bus.Plug(mouse);
    return mouse;
  }

  // Parses the arguments as a command line would, then runs the tool in this process on the
  // simulated bus; output lines go to lines, and requested sleeps are only added to slept, never
  // waited. Returns -1 when parsing fails, after the EXPECT has logged the parser's error.
  int Flash(std::vector<std::string> arguments) {
    std::string error;
    const auto options = ParseBurnArguments(arguments, error);
    EXPECT_TRUE(options.has_value()) << error;
    if (!options) return -1;
    BurnTool tool(bus, [this](const std::string& line) { lines.push_back(line); },
                  [this](int ms) { slept += ms; });
    return tool.Run(*options);
  }
  static std::vector<std::string> KestrelArguments(const std::string& package) {
    return {"-dfu", "-pid:0x1101", "-vid:0x7a3c", "-usagepage:0xffb1", "-usage:0x01", "-bin:" + package};
  }
  // Matches any part of any collected line, so callers can look for a fragment of a longer
  // message.
  bool Printed(const std::string& text) const {
    for (const auto& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  sim::SimHidBackend bus;
  std::vector<std::string> lines;
  int slept = 0;
};

TEST_F(BurnToolTest, FlashesTheMouseWhichComesBackWithTheNewVersion) {
  auto mouse = PlugMouse();
  ASSERT_EQ(VersionOf(*mouse), "1.0.10");
  EXPECT_EQ(Flash(KestrelArguments(Shipped("7a3c_1101_1.0.12.fwpkg"))), burn_status::kDone);
  EXPECT_EQ(VersionOf(*mouse), "1.0.12");
  EXPECT_EQ(mouse->FlashCount(), 1);
  EXPECT_FALSE(mouse->InRecovery());
  EXPECT_TRUE(mouse->IsPlugged());
  EXPECT_EQ(mouse->VendorId(), kVid);
  EXPECT_TRUE(Printed("Download\t[=========================]  100%"));
  EXPECT_EQ(lines.back(), "All images burn successfully");
  // The waits it takes by design, and no other.
  const BurnTool::Waits waits;
  EXPECT_EQ(slept, waits.afterEnter + waits.afterReboot);
}

TEST_F(BurnToolTest, FlashesAReceiver) {
  auto receiver = sim::SimDevice::Receiver(kVid, kMerlinReceiver);
  bus.Plug(receiver);
  EXPECT_EQ(Flash({"-dfu", "-pid:0x1203", "-vid:0x7a3c", "-usagepage:0xffb1", "-usage:0x01",
                   "-bin:" + Shipped("7a3c_1203_1.0.6.fwpkg")}),
            burn_status::kDone);
  EXPECT_EQ(VersionOf(*receiver), "1.0.6");
}

TEST_F(BurnToolTest, ABadPackageIsRefusedBeforeAnythingIsWritten) {
  const std::string good = ReadFile(Shipped("7a3c_1101_1.0.12.fwpkg"));
  ASSERT_FALSE(good.empty());
  std::string flipped = good;
  // Flips the low bit of one byte ten characters after the start of "payload=", so the refusal is
  // expected to name the CRC-32 check rather than a damaged layout.
  flipped[flipped.find("payload=") + 10] ^= 0x01;
  // Half the file, which the tool is expected to report as damaged.
  const std::string cut = good.substr(0, good.size() / 2);
  std::string otherModel = ReadFile(Shipped("7a3c_1102_1.0.7.fwpkg"));
  struct Case {
    std::string name;
    std::string bytes;
    std::string says;
  };
  // Each case pairs the bytes with a fragment of the expected refusal; "huge" is one byte past
  // FirmwarePackage::kLargestFile, and "other model" is a shipped package whose product id differs
  // from the plugged mouse's.
  const Case cases[] = {
      {"flipped", flipped, "CRC-32"},
      {"cut", cut, "damaged"},
      {"empty", "", "not a firmware package"},
      {"huge", std::string(FirmwarePackage::kLargestFile + 1, 'x'), "larger than"},
      {"other model", otherModel, "is for 0x7a3c:0x1102"},
  };
  testing_support::TempDir folder;
  // Each case gets a freshly plugged mouse and cleared output, so Printed sees only this case's
  // lines; afterwards the mouse must be out of recovery, with no flash taken and still on 1.0.10.
  for (const Case& c : cases) {
    auto mouse = PlugMouse();
    lines.clear();
    const std::string path = folder.Write(c.name + ".fwpkg", c.bytes).string();
    EXPECT_EQ(Flash(KestrelArguments(path)), burn_status::kBadPackage) << c.name;
    EXPECT_TRUE(Printed(c.says)) << c.name << ": " << (lines.empty() ? "" : lines.back());
    EXPECT_TRUE(Printed("nothing was written")) << c.name;
    EXPECT_FALSE(mouse->InRecovery()) << c.name;
    EXPECT_EQ(mouse->FlashCount(), 0) << c.name;
    EXPECT_EQ(VersionOf(*mouse), "1.0.10") << c.name;
    bus.Unplug(mouse);
  }
  // A package path that does not exist is reported with the same status as a bad package.
  EXPECT_EQ(Flash(KestrelArguments("/no/such/file.fwpkg")), burn_status::kBadPackage);
}

TEST_F(BurnToolTest, ADeviceThatDropsOffMidFlashIsAFailure) {
  auto mouse = PlugMouse();
  // The simulated mouse leaves the bus after one flash chunk, so the download is cut partway and
  // the device stays unplugged.
  mouse->DropOffAfterFlashChunks(1);
  EXPECT_EQ(Flash(KestrelArguments(Shipped("7a3c_1101_1.0.12.fwpkg"))), burn_status::kFlashFailed);
  EXPECT_TRUE(Printed("lost during the download"));
  EXPECT_FALSE(Printed("All images burn successfully"));
  EXPECT_FALSE(Printed("Download done"));
  EXPECT_FALSE(mouse->IsPlugged());
  EXPECT_EQ(mouse->FlashCount(), 0);
  EXPECT_EQ(VersionOf(*mouse), "1.0.10");

  // Plugged in again it waits in its upgrade mode, and a flash given its recovery id mends it.
  bus.Plug(mouse);
  EXPECT_TRUE(mouse->InRecovery());
  lines.clear();
  // The device waiting in recovery is addressed by the vendor and product ids given here instead
  // of the model's; the same package is accepted, and the mouse ends on 1.0.12 and out of
  // recovery.
  EXPECT_EQ(Flash({"-dfu", "-pid:0x6d25", "-vid:0x7768", "-usagepage:0xffb1", "-usage:0x01",
                   "-bin:" + Shipped("7a3c_1101_1.0.12.fwpkg")}),
            burn_status::kDone);
  EXPECT_EQ(VersionOf(*mouse), "1.0.12");
  EXPECT_FALSE(mouse->InRecovery());
}

TEST_F(BurnToolTest, NoDeviceIsNoSuccess) {
  EXPECT_EQ(Flash(KestrelArguments(Shipped("7a3c_1101_1.0.12.fwpkg"))), burn_status::kNoDevice);
  EXPECT_TRUE(Printed("No DFU capable USB"));
}

TEST_F(BurnToolTest, WrongCommandLines) {
  // Each command line lacks or spoils one piece: no arguments at all, no -dfu, no -pid, no -bin, a
  // pid that is not hexadecimal, and an unknown extra flag; each must fail with a non-empty error.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"-pid:0x1101", "-vid:0x7a3c", "-bin:x"}, {"-dfu", "-vid:0x7a3c", "-bin:x"},
        {"-dfu", "-pid:0x1101", "-vid:0x7a3c"}, {"-dfu", "-pid:0xzz", "-vid:0x7a3c", "-bin:x"},
        {"-dfu", "-pid:0x1101", "-vid:0x7a3c", "-bin:x", "--force"}}) {
    std::string error;
    EXPECT_FALSE(ParseBurnArguments(arguments, error).has_value()) << arguments.size();
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // Hex ids need not be four digits, a quoted -bin path keeps its space with the quotes removed,
  // and an absent -usagepage defaults to 0xffb1.
  const auto quoted = ParseBurnArguments({"-dfu", "-pid:0x3", "-vid:0xa12", "-bin:\"/a b/c.fwpkg\""}, error);
  ASSERT_TRUE(quoted.has_value()) << error;
  EXPECT_EQ(quoted->pid, 3);
  EXPECT_EQ(quoted->vid, 0xa12);
  EXPECT_EQ(quoted->package, "/a b/c.fwpkg");
  EXPECT_EQ(quoted->usagePage, 0xffb1);
}

// ---- the tool as a process of its own ----

std::wstring ToolPath() {
  return plat::FromUtf8(std::string(ORVEK_PROGRAM_DIR) + "BurnTool/burntool");
}

std::vector<std::wstring> KestrelCommandLine() {
  return {L"-dfu", L"-pid:0x1101", L"-vid:0x7a3c", L"-usagepage:0xffb1", L"-usage:0x01",
          L"-bin:" + plat::FromUtf8(Shipped("7a3c_1101_1.0.12.fwpkg"))};
}

// Collects the parser's events from the tool's output: progress percentages in arrival order, and
// every other event as text.
struct Seen {
  std::vector<int> progress;
  std::vector<std::wstring> texts;
  // The returned sink captures this, so a Seen must outlive every Run it is handed to.
  FlashToolSession::EventSink Sink() {
    return [this](const FlashOutputParser::Event& e) {
      if (e.kind == FlashOutputParser::Event::Kind::Progress) progress.push_back(e.percent);
      if (e.kind != FlashOutputParser::Event::Kind::Progress) texts.push_back(e.text);
    };
  }
};

TEST_F(BurnToolTest, TheToolProcessFlashesThroughTheBridge) {
  auto mouse = PlugMouse();
  // The bridge exposes this process's bus to the child; its address reaches the child under
  // sim::kBridgeVariable, and the mouse plugged here is the one the child must flash to 1.0.12.
  sim::SimBridgeServer bridge(bus);
  ASSERT_TRUE(bridge.Start());
  Seen seen;
  const FlashToolResult result =
      FlashToolSession().Run(ToolPath(), KestrelCommandLine(), {{sim::kBridgeVariable, bridge.Address()}}, seen.Sink());
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.exitedNormally);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(result.succeeded);
  ASSERT_FALSE(seen.progress.empty());
  EXPECT_EQ(seen.progress.back(), 100);
  EXPECT_EQ(VersionOf(*mouse), "1.0.12");
}

TEST_F(BurnToolTest, TheToolProcessWithoutSimulatorFailsWithAMessage) {
  Seen seen;
  // An empty bridge address leaves the child with no simulator to reach, so it exits non-zero and
  // its first text event mentions real hardware.
  const FlashToolResult result =
      FlashToolSession().Run(ToolPath(), KestrelCommandLine(), {{sim::kBridgeVariable, ""}}, seen.Sink());
  EXPECT_TRUE(result.started);
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_FALSE(result.succeeded);
  ASSERT_FALSE(seen.texts.empty());
  EXPECT_THAT(plat::ToUtf8(seen.texts.front()), HasSubstr("real hardware"));
}

TEST_F(BurnToolTest, AToolThatHangsIsEndedAtItsLimit) {
  // A stand-in that never ends: the session waits (really, it is another process) only to the limit.
  const FlashToolResult result =
      FlashToolSession().Run(L"sleep", {L"30"}, {}, {}, std::chrono::milliseconds(300));
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.timedOut);
  EXPECT_FALSE(result.exitedNormally);
  EXPECT_FALSE(result.succeeded);
}

TEST_F(BurnToolTest, AToolThatCannotStartIsReportedWithItsErrorNumber) {
  // The start fails on the missing path, and the result carries the errno from that failure, here
  // ENOENT.
  const FlashToolResult result = FlashToolSession().Run(L"/no/such/folder/burntool", KestrelCommandLine(), {}, {});
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.errorNumber, ENOENT);
  EXPECT_FALSE(result.succeeded);
}

}  // namespace
