// The simulated devices' state between runs: every field survives the file, a damaged file is
// never half applied, and a set of devices comes back as it was left (or from its factory state
// when asked).
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/SimDeviceSet.h"
#include "sim/SimStateFile.h"
#include "tests/support/TempDir.h"

namespace {

using sim::SimDeviceSet;
using sim::SimDeviceState;
using sim::SimStateFile;
using testing_support::TempDir;

// A state in which every field differs from the defaults.
SimDeviceState Changed() {
  // Among the key codes only slot 3 differs from the defaults, and the four-byte macro image holds
  // both 0x00 and 0xFF for the hex form.
  SimDeviceState s;
  s.status_word0 = 0x1234;
  s.status_word1 = 0xFFFF;
  s.status_byte16 = 7;
  s.fw_patch = 12;
  s.fw_major_minor = 0x21;
  s.connection = 2;
  s.battery = 42;
  s.charging = 1;
  s.dpi_index = 3;
  s.dpi_count = 4;
  s.dpi_raw = {1, 2, 3, 4, 5, 519};
  s.report_rate = 0;
  s.report_flag = 15;
  s.scroll_flag = 1;
  s.liftoff_height = 0;
  s.sensor_flag = 5;
  s.highspeed_mode = 1;
  s.button_respondtime = 50;
  s.light_sleep = 120;
  s.deep_sleep = 14400;
  s.key_codes[3] = {0x20, 0x02, 0x04, 0x00};
  s.macro_image = {0x00, 0x40, 0xFF, 0x0A};
  s.receiver_fw_patch = 9;
  s.receiver_fw_major_minor = 0x11;
  s.mouse_link = sim::MouseLink::Off;
  s.pairing_mode = true;
  return s;
}

// Compares the full file text of both states and then some fields directly, so a mismatch shows up
// on the field that differs.
void ExpectSame(const SimDeviceState& a, const SimDeviceState& b) {
  EXPECT_EQ(SimStateFile::Format(a), SimStateFile::Format(b));
  EXPECT_EQ(a.dpi_raw, b.dpi_raw);
  EXPECT_EQ(a.key_codes, b.key_codes);
  EXPECT_EQ(a.macro_image, b.macro_image);
  EXPECT_EQ(a.deep_sleep, b.deep_sleep);
  EXPECT_EQ(a.mouse_link, b.mouse_link);
  EXPECT_EQ(a.pairing_mode, b.pairing_mode);
}

// The a/b folders do not exist yet, so Save must create them; Load gives nothing before the first
// Save and again after Remove.
TEST(SimStateFile, EveryFieldSurvivesTheFile) {
  TempDir dir;
  const SimStateFile file((dir.Path() / "a/b/7a3c_1101.state").string());
  EXPECT_FALSE(file.Load().has_value());
  ASSERT_TRUE(file.Save(Changed()));
  const auto loaded = file.Load();
  ASSERT_TRUE(loaded.has_value());
  ExpectSame(*loaded, Changed());
  EXPECT_TRUE(file.Remove());
  EXPECT_FALSE(file.Load().has_value());
}

// Every damaged text must parse to nothing, never a partial state; replaced swaps the first match
// and fails the test if the piece is absent, so no case passes on an unchanged text.
TEST(SimStateFile, DamagedFilesAreRefusedWhole) {
  const std::string good = SimStateFile::Format(Changed());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // The cases show the text form: a header with format version 1, then lines such as battery with
  // level and charging flag, and receiver with patch 9, 0x11 written as 17, the link (Off as 2)
  // and pairing mode.
  const std::string cases[] = {
      "",
      "something else\n",
      replaced("orvek-simulated-device 1", "orvek-simulated-device 2"),
      replaced("battery 42 1", "battery 420 1"),         // a byte too large
      replaced("battery 42 1", "battery 42"),            // a value missing
      replaced("sleep 120 14400", "sleep 120 x"),        // not a number
      replaced("performance ", "performance -1 "),       // negative, and one too many
      replaced("image 0040ff0a", "image 0040ff"),        // shorter than its length
      replaced("image 0040ff0a", "image 0040fg0a"),      // not hexadecimal
      replaced("receiver 9 17 2 1", "receiver 9 17 5 1"),  // no such link
  };
  for (const std::string& text : cases) EXPECT_FALSE(SimStateFile::Parse(text).has_value()) << text;
  EXPECT_TRUE(SimStateFile::Parse(good).has_value());
}

// Leaving the block destroys the set, which writes each device's state to a file named by vendor
// and product ID; the next set reads them back, while Start::Factory ignores them, giving a linked
// receiver that still reports connection 2.
TEST(SimDeviceSet, DevicesComeBackAsTheyWereLeft) {
  TempDir dir;
  SimDeviceState wired;
  {
    SimDeviceSet set(dir.Path().string());
    wired = set.WiredMouse()->State();
    wired.report_rate = 1;
    wired.dpi_raw[2] = 99;
    set.WiredMouse()->SetState(wired);
  }  // saved when the set goes
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "7a3c_1101.state"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "7a3c_1203.state"));
  {
    SimDeviceSet set(dir.Path().string());
    ExpectSame(set.WiredMouse()->State(), wired);
    // The receiver keeps what makes it a receiver.
    EXPECT_EQ(set.Receiver()->State().connection, 2);
  }
  {
    SimDeviceSet set(dir.Path().string(), SimDeviceSet::Start::Factory);
    EXPECT_EQ(set.WiredMouse()->State().report_rate, SimDeviceState::Factory().report_rate);
    EXPECT_EQ(set.WiredMouse()->State().dpi_raw, SimDeviceState::Factory().dpi_raw);
    EXPECT_EQ(set.Receiver()->State().connection, 2);
    EXPECT_EQ(set.Receiver()->State().mouse_link, sim::MouseLink::Linked);
  }
}

// The first run saves a linked receiver; starting with either Unlinked or Unpairable overrides
// that, with no pairing mode, and the wired mouse keeps connection 1.
TEST(SimDeviceSet, AnUnpairedStartLeavesTheReceiverUnlinkedWhateverTheLastRunLeft) {
  TempDir dir;
  { SimDeviceSet set(dir.Path().string()); }  // saved linked
  for (auto mouse : {SimDeviceSet::ReceiverMouse::Unlinked, SimDeviceSet::ReceiverMouse::Unpairable}) {
    SimDeviceSet set(dir.Path().string(), SimDeviceSet::Start::Saved, mouse);
    EXPECT_EQ(set.Receiver()->State().mouse_link, sim::MouseLink::Unlinked);
    EXPECT_FALSE(set.Receiver()->State().pairing_mode);
    EXPECT_EQ(set.WiredMouse()->State().connection, 1);
  }
}

// The fresh state comes from a set built without a folder; a saved file with battery 300, too
// large for a byte, is refused whole, so the wired mouse starts as that fresh state.
TEST(SimDeviceSet, ADamagedFileStartsTheDeviceAsNew) {
  TempDir dir;
  const SimDeviceState fresh = SimDeviceSet().WiredMouse()->State();
  dir.Write("7a3c_1101.state", "orvek-simulated-device 1\nbattery 300 0\n");
  SimDeviceSet set(dir.Path().string());
  ExpectSame(set.WiredMouse()->State(), fresh);
}

}  // namespace
