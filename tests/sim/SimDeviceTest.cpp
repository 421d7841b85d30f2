// The simulated firmware through its own HID seam: status and version replies from the device
// state, unsolicited reports, misbehaviour, and read time-outs on a test clock.
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "platform/os/Clock.h"
#include "sim/SimDevice.h"
#include "sim/SimHidBackend.h"

namespace {

using namespace std::chrono_literals;
using sim::MouseLink;
using sim::SimDevice;

using Report = std::array<unsigned char, 64>;

// Each test gets a fresh bus and a manual clock; scoped must come after clock, since members are
// built in declaration order and it is handed that clock.
class SimDeviceTest : public ::testing::Test {
 protected:
  // Plugs first, since only a plugged device has a command node path, then opens that node and
  // fails the test if the open did not succeed.
  std::unique_ptr<HidDevice> Open(const std::shared_ptr<SimDevice>& device) {
    bus.Plug(device);
    HidOpenStatus status;
    auto handle = bus.OpenPath(bus.CommandNodePath(*device), &status);
    EXPECT_EQ(status, HidOpenStatus::Opened);
    return handle;
  }
  // Writes a command and reads what comes back (length 0 when nothing).
  int Ask(HidDevice& handle, unsigned char command, Report& reply) {
    // A command is a full 64-byte report: 0x06, the command, then zeros; clearing reply lets bytes
    // a short answer leaves read as zero, and a missing answer advances the manual clock 100 ms
    // instead of blocking.
    Report out{};
    out[0] = 0x06;
    out[1] = command;
    EXPECT_EQ(handle.Write(out.data(), out.size()), 64);
    reply.fill(0);
    return handle.ReadTimeout(reply.data(), reply.size(), 100);
  }

  plat::ManualClock clock;
  plat::ScopedClock scoped{clock};
  sim::SimHidBackend bus;
};

// Values go out little-endian: status_word0 0x1234 puts 0x34 at byte 5 and 0x12 at byte 6, and the
// six DPI words fill bytes 18 to 29, so 0x0203 ends as 0x03, 0x02.
TEST_F(SimDeviceTest, StatusReplyCarriesTheStateInItsOffsets) {
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  sim::SimDeviceState s;
  s.status_word0 = 0x1234;
  s.status_word1 = 0xBEEF;
  s.fw_patch = 5;
  s.fw_major_minor = 0x12;
  s.connection = 3;
  s.battery = 88;
  s.charging = 1;
  s.status_byte16 = 0x5A;
  s.dpi_index = 4;
  s.dpi_raw = {0x001F, 0x0102, 3, 4, 5, 0x0203};
  s.report_rate = 2;
  s.report_flag = 7;
  s.scroll_flag = 1;
  s.liftoff_height = 2;
  s.sensor_flag = 1;
  s.highspeed_mode = 1;
  s.button_respondtime = 8;
  s.light_sleep = 0x0258;
  s.deep_sleep = 0x0E10;
  mouse->SetState(s);
  auto handle = Open(mouse);

  Report r;
  ASSERT_EQ(Ask(*handle, 0x05, r), 64);
  // Byte 2 is 36, the count of bytes 5 through 40 that carry the state; bytes 41 and 63 show the
  // tail stays zero.
  const std::pair<int, int> expected[] = {
      {0, 0x06},  {1, 0x05},  {2, 36},    {5, 0x34},  {6, 0x12},  {7, 0xEF}, {8, 0xBE},  {9, 5},  {10, 0x12},
      {11, 3},    {12, 1},    {13, 88},   {14, 1},    {16, 0x5A}, {17, 4},   {18, 0x1F}, {19, 0}, {20, 0x02},
      {21, 0x01}, {28, 0x03}, {29, 0x02}, {30, 2},    {31, 7},    {32, 1},   {33, 2},    {34, 1}, {35, 1},
      {36, 8},    {37, 0x58}, {38, 0x02}, {39, 0x10}, {40, 0x0E}, {41, 0},   {63, 0},
  };
  for (auto [at, value] : expected) EXPECT_EQ(r[at], value) << "byte " << at;
}

// Status bytes 10, 12 and 13 follow the mouse: linked gives 0x10, 1, 100, unlinked keeps only the
// version, and off zeroes all three.
TEST_F(SimDeviceTest, ReceiverAnswersByTheStateOfItsMouse) {
  struct Case {
    MouseLink link;
    int version;
    int reachable;
    int battery;
  };
  for (const Case& c :
       {Case{MouseLink::Linked, 0x10, 1, 100}, Case{MouseLink::Unlinked, 0x10, 0, 0}, Case{MouseLink::Off, 0, 0, 0}}) {
    auto receiver = SimDevice::Receiver(0x1A2B, 0x0201, c.link);
    auto handle = Open(receiver);
    Report r;
    ASSERT_EQ(Ask(*handle, 0x05, r), 64);
    EXPECT_EQ(r[10], c.version);
    EXPECT_EQ(r[12], c.reachable);
    EXPECT_EQ(r[13], c.battery);
    // The receiver itself always tells its version.
    ASSERT_EQ(Ask(*handle, 0x07, r), 64);
    EXPECT_EQ(r[1], 0x07);
    EXPECT_EQ(r[5], 1);
    EXPECT_EQ(r[9], 3);
    EXPECT_EQ(r[10], 0x10);
    handle.reset();
    bus.Unplug(receiver);
  }
}

// A wired mouse puts 0 at byte 5 of the 0x07 reply where a receiver puts 1, and answers 0x10 and
// 0x11 with the report ID and the command.
TEST_F(SimDeviceTest, WiredMouseHasNoReceiverAndEchoesTheFollowUpCommands) {
  auto handle = Open(SimDevice::WiredMouse(0x1A2B, 0x0101));
  Report r;
  ASSERT_EQ(Ask(*handle, 0x07, r), 64);
  EXPECT_EQ(r[5], 0);
  for (unsigned char command : {0x10, 0x11}) {
    ASSERT_EQ(Ask(*handle, command, r), 64);
    EXPECT_EQ(r[0], 0x06);
    EXPECT_EQ(r[1], command);
  }
  // A command the firmware does not know: no answer.
  EXPECT_EQ(Ask(*handle, 0x42, r), 0);
}

// Both writes report their full length and are counted and kept as written, the short one still 2
// bytes long, but neither is answered.
TEST_F(SimDeviceTest, ShortOrForeignReportsAreTakenButNotAnswered) {
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  auto handle = Open(mouse);
  unsigned char shortReport[2] = {0x06, 0x05};
  EXPECT_EQ(handle->Write(shortReport, 2), 2);
  Report foreign{};
  foreign[0] = 0x05;
  foreign[1] = 0x05;
  EXPECT_EQ(handle->Write(foreign.data(), 64), 64);
  EXPECT_EQ(mouse->PendingInputReports(), 0u);
  EXPECT_EQ(mouse->WriteCount(), 2u);
  EXPECT_EQ(mouse->WrittenReports()[0].size(), 2u);
}

// Recovery comes up under vendor ID 0x7768 whatever product ID it is given; its command node
// opens, but a status query reads nothing.
TEST_F(SimDeviceTest, RecoveryDeviceHasTheCollectionsButNoProtocol) {
  auto recovery = SimDevice::Recovery(0x6D26);
  EXPECT_EQ(recovery->VendorId(), 0x7768);
  auto handle = Open(recovery);
  Report r;
  EXPECT_EQ(Ask(*handle, 0x05, r), 0);
}

// Link changes come as an 0xC0 report with 1 or 0 in byte 1; notifications are 0xFA reports whose
// bytes 5 and 6 carry EmitNotification's two arguments, and linking queues one with 1, 1 after the
// 0xC0 report.
TEST_F(SimDeviceTest, UnsolicitedReportsFollowTheMouse) {
  auto receiver = SimDevice::Receiver(0x1A2B, 0x0201, MouseLink::Off);
  auto handle = Open(receiver);
  Report r;

  receiver->PressDpiButton();  // the mouse is off: nothing happens
  EXPECT_EQ(receiver->PendingInputReports(), 0u);

  receiver->SetMouseLink(MouseLink::Linked);
  ASSERT_EQ(handle->ReadTimeout(r.data(), r.size(), 0), 64);
  EXPECT_EQ(r[0], 0xC0);
  EXPECT_EQ(r[1], 1);
  ASSERT_EQ(handle->ReadTimeout(r.data(), r.size(), 0), 64);
  EXPECT_EQ(r[1], 0xFA);
  EXPECT_EQ(r[5], 1);
  EXPECT_EQ(r[6], 1);

  sim::SimDeviceState s = receiver->State();
  s.dpi_count = 3;
  s.dpi_index = 2;
  receiver->SetState(s);
  // Index 2 of 3 stages moves to (2 + 1) mod 3 = 0, which is sent as 2, 0 in bytes 5 and 6.
  receiver->PressDpiButton();  // wraps within the stage count
  ASSERT_EQ(handle->ReadTimeout(r.data(), r.size(), 0), 64);
  EXPECT_EQ(r[5], 2);
  EXPECT_EQ(r[6], 0);
  EXPECT_EQ(receiver->State().dpi_index, 0);

  receiver->SetMouseLink(MouseLink::Unlinked);
  ASSERT_EQ(handle->ReadTimeout(r.data(), r.size(), 0), 64);
  EXPECT_EQ(r[0], 0xC0);
  EXPECT_EQ(r[1], 0);

  // A reader that does not read loses the oldest reports, as on a hidraw node.
  for (int i = 0; i < 100; ++i) receiver->EmitNotification(0x50, static_cast<unsigned char>(i));
  // The queue holds only these 100, capped at kInputQueueLimit by dropping from the front, so the
  // oldest report left carries 100 - kInputQueueLimit.
  EXPECT_EQ(receiver->PendingInputReports(), SimDevice::kInputQueueLimit);
  ASSERT_EQ(handle->ReadTimeout(r.data(), 8, 0), 8);  // cut to the reader's buffer
  EXPECT_EQ(r[6], 100 - SimDevice::kInputQueueLimit);
}

// A 100 ms time-out with nothing queued returns 0 and moves the clock exactly 100 ms; a zero
// time-out leaves the clock where it was.
TEST_F(SimDeviceTest, ReadTimeOutMovesTheTestClockInsteadOfBlocking) {
  auto handle = Open(SimDevice::WiredMouse(0x1A2B, 0x0101));
  Report r;
  EXPECT_EQ(handle->ReadTimeout(r.data(), r.size(), 100), 0);
  EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(100));
  EXPECT_EQ(handle->ReadTimeout(r.data(), r.size(), 0), 0);
  EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(100));
}

// Each misbehaviour is switched off before the next: garbage gives 64 bytes with neither the 0xC0
// nor the 0xFA marker, differing between the two asks.
TEST_F(SimDeviceTest, MisbehaviourOnRequest) {
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  auto handle = Open(mouse);
  Report r;

  mouse->SetSilent(true);
  EXPECT_EQ(Ask(*handle, 0x05, r), 0);
  mouse->SetSilent(false);

  mouse->SetGarbageReplies(true);
  ASSERT_EQ(Ask(*handle, 0x05, r), 64);
  EXPECT_NE(r[0], 0xC0);
  EXPECT_NE(r[1], 0xFA);
  Report second;
  ASSERT_EQ(Ask(*handle, 0x05, second), 64);
  EXPECT_NE(r, second);
  mouse->SetGarbageReplies(false);

  // Counting starts here: the second Ask's write is still taken as 64 bytes, then the device
  // leaves, so that read and every later call fail with -1 and leave an error text.
  mouse->DropOffAfterWrites(2);
  EXPECT_EQ(Ask(*handle, 0x05, r), 64);  // first write still answered
  EXPECT_EQ(Ask(*handle, 0x05, r), -1);  // taken, then the device left the bus
  EXPECT_FALSE(mouse->IsPlugged());
  EXPECT_EQ(handle->Write(r.data(), 64), -1);
  EXPECT_EQ(handle->ReadTimeout(r.data(), r.size(), 100), -1);
  EXPECT_FALSE(handle->LastError().empty());
}

// ---- the firmware applies what it is sent ----

Report Command(std::initializer_list<unsigned> bytes) {
  // Packs the values into a zeroed 64-byte report in order from byte 0, each cut to its low byte.
  Report r{};
  std::size_t i = 0;
  for (unsigned b : bytes) r[i++] = static_cast<unsigned char>(b);
  return r;
}

// Setting writes are command 0x13, payload length in byte 2, offset 0 in bytes 3 and 4, then the
// item byte and its values; each echo is read before the next write so it is compared with its own
// write.
TEST_F(SimDeviceTest, SettingItemsChangeWhatTheStatusReports) {
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  auto handle = Open(mouse);
  const Report writes[] = {
      Command({0x06, 0x13, 5, 0, 0, 0x01, 4, 2, 0x40, 0x06}),  // 4 stages, stage 2 at 1600 DPI
      Command({0x06, 0x13, 2, 0, 0, 0x02, 1}),
      Command({0x06, 0x13, 4, 0, 0, 0x05, 1, 0, 0}),
      Command({0x06, 0x13, 2, 0, 0, 0x06, 0}),
      Command({0x06, 0x13, 2, 0, 0, 0x07, 5}),
      Command({0x06, 0x13, 2, 0, 0, 0x08, 1}),
      Command({0x06, 0x13, 2, 0, 0, 0x0A, 12}),
      Command({0x06, 0x13, 5, 0, 0, 0x0B, 0x2C, 0x01, 0x10, 0x0E}),  // 300 s, 3600 s
  };
  Report reply{};
  for (const Report& w : writes) {
    ASSERT_EQ(handle->Write(w.data(), w.size()), 64);
    ASSERT_EQ(handle->ReadTimeout(reply.data(), reply.size(), 100), 64);
    EXPECT_EQ(reply, w) << "setting writes are echoed";
  }
  ASSERT_EQ(Ask(*handle, 0x05, reply), 64);
  EXPECT_EQ(reply[17], 2);
  // Stage n's word is at bytes 18 + 2n and 19 + 2n; the write's 0x40, 0x06 is 1600 little-endian.
  EXPECT_EQ(reply[18 + 4] | reply[19 + 4] << 8, 31);  // 1600 / 50 - 1
  EXPECT_EQ(reply[30], 1);
  EXPECT_EQ(reply[32], 1);
  EXPECT_EQ(reply[33], 0);
  EXPECT_EQ(reply[34], 5);
  EXPECT_EQ(reply[35], 1);
  EXPECT_EQ(reply[36], 12);
  // Item 0x0B's words 0x012C and 0x0E10 come back little-endian at bytes 37 to 40.
  EXPECT_EQ(reply[37] | reply[38] << 8, 300);
  EXPECT_EQ(reply[39] | reply[40] << 8, 3600);
  EXPECT_EQ(mouse->State().dpi_count, 4);
}

// Record k of the nine starts at byte 5 + 4k, so the ninth takes bytes 37 to 40; every slot but 3
// gets 0x10 and its own index.
TEST_F(SimDeviceTest, KeyFrameStoresNineRecordsAndHostButtonsNotify) {
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  auto handle = Open(mouse);
  Report keys = Command({0x06, 0x12, 0x20, 0, 0});
  for (int k = 0; k < 9; ++k) {
    keys[5 + 4 * k] = 0x10;
    keys[6 + 4 * k] = static_cast<unsigned char>(k);
  }
  keys[5 + 4 * 3] = 0x50;  // slot 3: open web page 7
  keys[6 + 4 * 3] = 0x0A;
  keys[7 + 4 * 3] = 0x07;
  ASSERT_EQ(handle->Write(keys.data(), keys.size()), 64);
  const auto codes = mouse->State().key_codes;
  EXPECT_EQ(codes[8], (std::array<std::uint8_t, 4>{0x10, 8, 0, 0}));
  EXPECT_EQ(codes[3], (std::array<std::uint8_t, 4>{0x50, 0x0A, 0x07, 0}));

  Report r{};
  ASSERT_EQ(handle->ReadTimeout(r.data(), r.size(), 100), 64);  // the echo
  // Only a slot whose record sends something reports true: 0x10 in slot 2 stays quiet, and slot
  // 3's 0x50 record comes back as an 0xFA report with its bytes at 5 to 7.
  EXPECT_FALSE(mouse->PressButton(2));
  EXPECT_TRUE(mouse->PressButton(3));
  ASSERT_EQ(handle->ReadTimeout(r.data(), r.size(), 100), 64);
  EXPECT_EQ(r[1], 0xFA);
  EXPECT_EQ(r[5], 0x50);
  EXPECT_EQ(r[6], 0x0A);
  EXPECT_EQ(r[7], 0x07);
}

// Chunks are command 0x31 with the length in byte 2 and the offset little-endian in bytes 3 and 4;
// 59 bytes is all that fits after the 5-byte header.
TEST_F(SimDeviceTest, MacroImageIsAssembledByOffsetAndRestartsAtOffsetZero) {
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  auto handle = Open(mouse);
  auto chunk = [&](unsigned offset, unsigned length, unsigned char fill) {
    Report c = Command({0x06, 0x31, length, offset & 0xFF, offset >> 8});
    for (unsigned i = 0; i < length; ++i) c[5 + i] = fill;
    ASSERT_EQ(handle->Write(c.data(), c.size()), 64);
  };
  chunk(59, 5, 0xBB);  // out of order: the offset decides
  chunk(0, 59, 0xAA);
  std::vector<std::uint8_t> image = mouse->State().macro_image;
  ASSERT_EQ(image.size(), 59u);  // offset 0 started a new image
  chunk(59, 5, 0xBB);
  image = mouse->State().macro_image;
  ASSERT_EQ(image.size(), 64u);
  EXPECT_EQ(image[58], 0xAA);
  EXPECT_EQ(image[59], 0xBB);
  chunk(4090, 59, 0xCC);  // beyond the firmware's buffer: cut
  EXPECT_EQ(mouse->State().macro_image.size(), sim::kSimMacroImageCapacity);
}

// Restore is command 0x0F with one byte naming what to reset, and neither form queues a reply.
TEST_F(SimDeviceTest, RestoreCommandsResetWithoutAnswering) {
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  auto handle = Open(mouse);
  sim::SimDeviceState s = mouse->State();
  s.dpi_raw = {1, 2, 3, 4, 5, 6};
  s.report_rate = 0;
  s.key_codes[0] = {0, 0, 0, 0};
  s.macro_image = {1, 2, 3};
  mouse->SetState(s);
  const sim::SimDeviceState factory = sim::SimDeviceState::Factory();

  Report dpi = Command({0x06, 0x0F, 1, 0, 0, 0x08});
  ASSERT_EQ(handle->Write(dpi.data(), dpi.size()), 64);
  EXPECT_EQ(mouse->State().dpi_raw, factory.dpi_raw);
  EXPECT_EQ(mouse->State().report_rate, 0) << "0x08 restores the DPI stages only";
  EXPECT_EQ(mouse->PendingInputReports(), 0u);

  Report all = Command({0x06, 0x0F, 1, 0, 0, 0xFF});
  ASSERT_EQ(handle->Write(all.data(), all.size()), 64);
  EXPECT_EQ(mouse->State().report_rate, factory.report_rate);
  EXPECT_EQ(mouse->State().key_codes, factory.key_codes);
  EXPECT_TRUE(mouse->State().macro_image.empty());
  EXPECT_EQ(mouse->State().fw_patch, s.fw_patch) << "the firmware version stays";
  EXPECT_EQ(mouse->PendingInputReports(), 0u);
}

// Without a linked mouse the receiver takes the report-rate write but keeps its default; item 0x09
// turns pairing mode on, and linking a mouse turns it off.
TEST_F(SimDeviceTest, PairingItemAndAnUnlinkedMouse) {
  auto receiver = SimDevice::Receiver(0x1A2B, 0x0201, MouseLink::Unlinked);
  auto handle = Open(receiver);
  Report rate = Command({0x06, 0x13, 2, 0, 0, 0x02, 0});
  ASSERT_EQ(handle->Write(rate.data(), rate.size()), 64);
  EXPECT_EQ(receiver->State().report_rate, sim::SimDeviceState{}.report_rate) << "no mouse to take it";
  Report pair = Command({0x06, 0x13, 1, 0, 0, 0x09});
  ASSERT_EQ(handle->Write(pair.data(), pair.size()), 64);
  EXPECT_TRUE(receiver->State().pairing_mode);
  receiver->SetMouseLink(MouseLink::Linked);
  EXPECT_FALSE(receiver->State().pairing_mode);
}

// Script entries answer writes in order in place of the firmware: the 4-byte entry makes the read
// return 4, and the empty one answers nothing while the rate write it met is not applied.
TEST_F(SimDeviceTest, ScriptedRepliesStandInForTheFirmware) {
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  auto handle = Open(mouse);
  mouse->SetScriptedReplies({{0x06, 0x05, 9, 9}, {}});
  Report reply{};
  ASSERT_EQ(Ask(*handle, 0x05, reply), 4);
  EXPECT_EQ(reply[3], 9);
  Report rate = Command({0x06, 0x13, 2, 0, 0, 0x02, 0});
  ASSERT_EQ(handle->Write(rate.data(), rate.size()), 64);
  EXPECT_EQ(handle->ReadTimeout(reply.data(), reply.size(), 100), 0) << "an empty entry answers nothing";
  EXPECT_EQ(mouse->State().report_rate, sim::SimDeviceState{}.report_rate) << "the script changes nothing";
  EXPECT_EQ(mouse->ScriptedRepliesLeft(), 0u);
  ASSERT_EQ(Ask(*handle, 0x05, reply), 64) << "then the firmware answers again";
}

}  // namespace
