// The reports the program builds, byte for byte, from stored values.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "device/CommandFrame.h"
#include "device/DeviceStatusBlock.h"
#include "device/MacroImage.h"

namespace {

// The report as its leading bytes; every byte after them must be 0.
void ExpectReport(const Report& r, std::vector<std::uint8_t> head) {
  // Padding with zeros to the full report length lets each case list only the bytes it sets, while
  // any stray nonzero byte further on still fails.
  head.resize(kReportLength, 0);
  EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.end()), head);
}

// Absent keys read as 0, so a case that needs a zero may leave its key out; the map is captured by
// value, so the reader keeps working after the argument is gone.
ConfigReader Values(std::map<std::wstring, int> values) {
  return [values](const std::wstring& key) {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  };
}

TEST(CommandFrameTest, SettingItems) {
  const ConfigReader stored = Values({{L"dpi_count", 6},
                                      {L"dpi_index", 3},
                                      {L"dpi_group3_value", 1600},
                                      {L"report_rate", 3},
                                      {L"scroll_flag", 1},
                                      {L"liftoff_height", 0},
                                      {L"sensor_flag", 0x135},  // one byte: the low one
                                      {L"highspeed_mode", 1},
                                      {L"button_respondtime", 12},
                                      {L"light_sleep", 60},
                                      {L"deep_sleep", 3600}});
  // Each report is 0x06, 0x13, the count of bytes after the two zero bytes, then the item code and
  // its values, with 16-bit values low byte first: for item 0x01, 1600 = 0x0640 goes out as 0x40,
  // 0x06, and for 0x0B, 60 and 3600 become 0x3C, 0x00 and 0x10, 0x0E.
  const std::pair<int, std::vector<std::uint8_t>> cases[] = {
      {0x01, {0x06, 0x13, 5, 0, 0, 0x01, 6, 3, 0x40, 0x06}},
      {0x02, {0x06, 0x13, 2, 0, 0, 0x02, 0x03}},
      {0x05, {0x06, 0x13, 4, 0, 0, 0x05, 0x01, 0, 0}},
      {0x06, {0x06, 0x13, 2, 0, 0, 0x06, 0x00}},
      {0x07, {0x06, 0x13, 2, 0, 0, 0x07, 0x35}},
      {0x08, {0x06, 0x13, 2, 0, 0, 0x08, 0x01}},
      {0x09, {0x06, 0x13, 1, 0, 0, 0x09}},
      {0x0A, {0x06, 0x13, 2, 0, 0, 0x0A, 0x0C}},
      {0x0B, {0x06, 0x13, 5, 0, 0, 0x0B, 0x3C, 0x00, 0x10, 0x0E}},
  };
  for (const auto& [item, bytes] : cases) {
    const std::optional<Report> r = BuildSettingReport(item, stored);
    ASSERT_TRUE(r) << item;
    ExpectReport(*r, bytes);
  }
  // Unknown item codes yield no report at all, not an empty one.
  for (int item : {0x00, 0x03, 0x04, 0x0C, 0xFF}) EXPECT_FALSE(BuildSettingReport(item, stored)) << item;
}

TEST(CommandFrameTest, ACurrentStageOutsideTheTableSendsStageZero) {
  const ConfigReader stored =
      Values({{L"dpi_count", 4}, {L"dpi_index", 9}, {L"dpi_group0_value", 400}, {L"dpi_group9_value", 0}});
  // dpi_index 9 is not below dpi_count 4, so stage 0 is sent with stage 0's value, 400 = 0x0190,
  // as 0x90, 0x01.
  ExpectReport(*BuildSettingReport(0x01, stored), {0x06, 0x13, 5, 0, 0, 0x01, 4, 0, 0x90, 0x01});
}

TEST(CommandFrameTest, KeyFrameKeepsDefaultsWhereNoAssignmentApplies) {
  auto assignment = [](int key, int type, int value, int value2 = 0, int value3 = 0) {
    KeyMacroData a;
    a.key_code = key;
    a.macro_type = type;
    a.macro_value = value;
    a.macro_value2 = value2;
    a.macro_value3 = value3;
    return a;
  };
  std::vector<KeyMacroData> list = {
      assignment(1, 2, 0xE1),      // left Shift alone
      assignment(2, 5, 77, 1, 1),  // a macro that no longer exists
      assignment(3, 5, 12, 4, 0),  // macro 12 at position 1
      assignment(8, 8, 1),         // disabled
      assignment(9, 8, 1),         // no such slot
      assignment(-1, 8, 1),
  };
  KeyMacroData otherLayer = assignment(4, 8, 1);
  otherLayer.fn_layer = 1;
  list.push_back(otherLayer);
  // The macro's index in this list, not its number, goes into the frame: macro 12 becomes the 0x01
  // in slot 3, and unlisted macro 77 leaves slot 2 as it was.
  const std::vector<int> placed = {11, 12};
  ExpectReport(BuildKeyAssignmentReport(list, placed), {0x06, 0x12, 0x20, 0x00, 0x00,  //
                                                        0x10, 0x01, 0x00, 0x00,        // slot 0 default
                                                        0x20, 0x02, 0x00, 0x00,        // slot 1
                                                        0x10, 0x04, 0x00, 0x00,        // slot 2 keeps its default
                                                        0x60, 0x01, 0x04, 0x00,        // slot 3
                                                        0x10, 0x08, 0x00, 0x00,        // slot 4: layer 1 does not count
                                                        0x10, 0x20, 0x00, 0x00, 0x10, 0x40, 0x00, 0x00, 0x1F,
                                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});  // slot 8 disabled
}

TEST(CommandFrameTest, MacroChunksAndRestores) {
  std::vector<std::uint8_t> image(64);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i + 1);
  const Report first = BuildMacroChunk(image, 0, 59);
  const Report second = BuildMacroChunk(image, 59, 5);
  std::vector<std::uint8_t> head = {0x06, 0x31, 59, 0, 0};
  for (int i = 1; i <= 59; ++i) head.push_back(static_cast<std::uint8_t>(i));
  ExpectReport(first, head);
  ExpectReport(second, {0x06, 0x31, 5, 59, 0, 60, 61, 62, 63, 64});
  std::vector<std::uint8_t> big(4000, 0xAB);
  // Offset 67 × 59 = 3953 = 0x0F71 goes out as 0x71, 0x0F, and its 47 bytes end exactly at byte
  // 4000 of the image.
  ExpectReport(BuildMacroChunk(big, 67 * 59, 47), [] {
    std::vector<std::uint8_t> h = {0x06, 0x31, 47, (67 * 59) & 0xFF, (67 * 59) >> 8};
    h.resize(5 + 47, 0xAB);
    return h;
  }());
  ExpectReport(BuildRestoreReport(0x08), {0x06, 0x0F, 1, 0, 0, 0x08});
  ExpectReport(BuildRestoreReport(0xFF), {0x06, 0x0F, 1, 0, 0, 0xFF});
  ExpectReport(MakeCommand(0x05), {0x06, 0x05});
}

// Stage n is a 16-bit little-endian value v at byte 18 + 2n, and its DPI is (v + 1) × 50: 0x1F
// gives 1600, zero gives 50, 0xFFFF gives 65536 × 50. Bytes 37 and 38 give light sleep 0x012C =
// 300.
TEST(DeviceStatusBlockTest, StagesVersionsAndSleepTimes) {
  Report reply{};
  reply[0] = 0x06;
  reply[1] = 0x05;
  reply[9] = 10;
  reply[10] = 0x10;
  reply[12] = 1;
  reply[18] = 0x1F;  // stage 0: 1600
  reply[28] = 0xFF;  // stage 5: 0xFFFF
  reply[29] = 0xFF;
  reply[37] = 0x2C;
  reply[38] = 0x01;
  const DeviceStatusBlock s = DeviceStatusBlock::Parse(reply);
  EXPECT_EQ(s.dpi[0], 1600);
  EXPECT_EQ(s.dpi[1], 50);
  EXPECT_EQ(s.dpi[5], 65536 * 50);
  EXPECT_EQ(s.light_sleep, 300);
  EXPECT_TRUE(s.HasVersion());
  // Byte 10 holds major and minor as one hex nibble each (0xAB prints as a.b); byte 9 is the
  // patch, printed in decimal.
  EXPECT_EQ(FirmwareVersionText(s.fw_major_minor, s.fw_patch), L"1.0.10");
  EXPECT_EQ(FirmwareVersionText(0xAB, 0), L"a.b.0");
  EXPECT_EQ(FirmwareVersionText(0x02, 255), L"0.2.255");
  // A 20-byte reply does not reach bytes 37 and 38, so light sleep stays 0.
  EXPECT_EQ(DeviceStatusBlock::Parse(std::span<const std::uint8_t>(reply.data(), 20)).light_sleep, 0);
}

}  // namespace
