// The key conversion tables, checked over the whole code range against tables written out here
// with plain numbers, so a missing, extra or shifted entry shows up.
#include <gtest/gtest.h>

#include <map>

#include "keys/KeyConversions.h"

namespace {

// Virtual key → HID usage, every key that has one.
std::map<int, int> ExpectedVkToUsage() {
  std::map<int, int> m;
  // Letters map in order from usage 4: 'Q' is 0x51, sixteen past 0x41, so it expects 4 + 16 = 20,
  // which the next test also checks directly.
  for (int i = 0; i < 26; ++i) m[0x41 + i] = 4 + i;    // A..Z
  // The digit row starts at 1, not 0: 0x31..0x39 give 30..38, and 0x30 takes 39, after them.
  for (int i = 0; i < 9; ++i) m[0x31 + i] = 30 + i;    // 1..9
  m[0x30] = 39;                                        // 0
  // Two ranges are needed because the usages jump: F12 ends at 69 and F13 starts at 104.
  for (int i = 0; i < 12; ++i) m[0x70 + i] = 58 + i;   // F1..F12
  for (int i = 0; i < 12; ++i) m[0x7C + i] = 104 + i;  // F13..F24
  for (int i = 0; i < 9; ++i) m[0x61 + i] = 89 + i;    // numpad 1..9
  // Pairs of key code and usage. The last row holds codes above 255 as well, and they are expected
  // to convert like any other entry.
  const std::pair<int, int> singles[] = {
      {0x0D, 40},  {0x1B, 41},  {0x08, 42},  {0x09, 43},  {0x20, 44},  {0xBD, 45},  {0xBB, 46},  {0xDB, 47},
      {0xDD, 48},  {0xDC, 49},  {0xBA, 51},  {0xDE, 52},  {0xC0, 53},  {0xBC, 54},  {0xBE, 55},  {0xBF, 56},
      {0x14, 57},  {0x2C, 70},  {0x91, 71},  {0x13, 72},  {0x2D, 73},  {0x24, 74},  {0x21, 75},  {0x2E, 76},
      {0x23, 77},  {0x22, 78},  {0x27, 79},  {0x25, 80},  {0x28, 81},  {0x26, 82},  {0x90, 83},  {0x6F, 84},
      {0x6A, 85},  {0x6D, 86},  {0x6B, 87},  {0x6C, 88},  {0x60, 98},  {0x6E, 99},  {0xA2, 224}, {0xA0, 225},
      {0xA4, 226}, {0x5B, 227}, {0xA3, 228}, {0xA1, 229}, {0xA5, 230}, {0x5C, 231}, {0x5D, 101}, {0xE2, 100},
      {666, 50},   {254, 175},  {136, 136},  {137, 137},  {138, 138},  {139, 139},  {301, 236},  {302, 235},
  };
  for (const auto& [vk, usage] : singles) m[vk] = usage;
  return m;
}

TEST(KeyConversionsTest, VkToHidUsageMatchesTheTableAndNothingElse) {
  const std::map<int, int> expected = ExpectedVkToUsage();
  // The sweep from -1 to 1023 covers a negative code and codes well past the table. Any code
  // absent from the map must give 0, so an extra entry in the real table fails here just as a
  // missing or shifted one does.
  for (int vk = -1; vk < 1024; ++vk) {
    const auto it = expected.find(vk);
    EXPECT_EQ(VkToHidUsage(vk), it == expected.end() ? 0 : it->second) << "vk " << vk;
  }
  // A character literal works as a key code because the letters use their capital's code.
  EXPECT_EQ(VkToHidUsage('Q'), 20);
}

// The expected reverse table is the forward one turned round, then overridden by special. Those
// entries are usages with their own answers: the left and right modifier usages share one key (224
// and 228 both give 17), and usages 209..212 have no forward entry at all.
TEST(KeyConversionsTest, HidUsageToVkIsTheInverseWithItsOwnResults) {
  std::map<int, int> expected;
  // The map is walked in ascending key order. If two keys shared a usage, the larger key code
  // would be the expected answer.
  for (const auto& [vk, usage] : ExpectedVkToUsage()) expected[usage] = vk;
  const std::pair<int, int> special[] = {
      {40, 13},  {88, 253}, {101, 93}, {175, 250}, {209, 175}, {210, 174}, {211, 173}, {212, 183},
      {224, 17}, {228, 17}, {225, 16}, {229, 16},  {226, 18},  {230, 18},  {227, 91},
  };
  for (const auto& [usage, vk] : special) expected[usage] = vk;
  for (int usage = -1; usage < 1024; ++usage) {
    const auto it = expected.find(usage);
    EXPECT_EQ(HidUsageToVk(usage), it == expected.end() ? 0 : it->second) << "usage " << usage;
  }
  EXPECT_EQ(HidUsageToVk(228), 17);
  EXPECT_EQ(HidUsageToVk(224), 17);
}

// ModifierBit accepts either a key code or a usage for the same modifier, such as 0x5B and 227,
// which both give 8. Any other code comes back unchanged, as 0, 0x41, 0x10 and 300 show.
TEST(KeyConversionsTest, ModifierBits) {
  const std::pair<int, int> cases[] = {
      {0x5B, 8},  {227, 8},  {0x5C, 128}, {231, 128},   {0xA0, 2},    {225, 2},   {0xA1, 32},
      {229, 32},  {0xA2, 1}, {224, 1},    {0xA3, 16},   {228, 16},    {0xA4, 4},  {226, 4},
      {0xA5, 64}, {230, 64}, {0, 0},      {0x41, 0x41}, {0x10, 0x10}, {300, 300},
  };
  for (const auto& [code, bit] : cases) EXPECT_EQ(ModifierBit(code), bit) << code;
  // Usages 224..231 each give one bit, in order. For example, 227 gives 1 << 3 = 8, the same bit
  // ModifierBit returns for 227.
  for (int usage = 224; usage <= 231; ++usage) EXPECT_EQ(HidModifierBit(usage), 1 << (usage - 224));
  // Usages just outside the modifier range, and an ordinary key usage, are returned as given.
  EXPECT_EQ(HidModifierBit(223), 223);
  EXPECT_EQ(HidModifierBit(232), 232);
  EXPECT_EQ(HidModifierBit(4), 4);
}

TEST(KeyConversionsTest, UsageNames) {
  std::map<int, std::wstring> expected;
  // Letters are named by the capital itself, starting at usage 4, as in the key table.
  for (int i = 0; i < 26; ++i) expected[4 + i] = std::wstring(1, static_cast<wchar_t>(L'A' + i));
  for (int i = 0; i < 9; ++i) expected[30 + i] = std::to_wstring(i + 1);
  expected[39] = L"0";
  // Only F1..F12 get names; the F13..F24 usages 104..115 must give the empty string.
  for (int i = 0; i < 12; ++i) expected[58 + i] = L"F" + std::to_wstring(i + 1);
  for (int i = 0; i < 9; ++i) expected[89 + i] = L"Num " + std::to_wstring(i + 1);
  // Usages that share a name must each be listed, such as 40 and 88 for Enter, and both Ctrl
  // usages.
  const std::pair<int, const wchar_t*> singles[] = {
      {40, L"Enter"},
      {88, L"Enter"},
      {41, L"Esc"},
      {42, L"Backspace"},
      {43, L"Tab"},
      {44, L"Space"},
      {45, L"-"},
      {46, L"="},
      {47, L"["},
      {48, L"]"},
      {49, L"\\"},
      {51, L";"},
      {52, L"'"},
      {53, L"`"},
      {54, L","},
      {55, L"."},
      {56, L"/"},
      {57, L"Caps Lock"},
      {70, L"Print Screen"},
      {71, L"Scrlk"},
      {72, L"Pause"},
      {73, L"Insert"},
      {74, L"Home"},
      {75, L"Page Up"},
      {76, L"Delete"},
      {77, L"End"},
      {78, L"Page Down"},
      {79, L"Right"},
      {80, L"Left"},
      {81, L"Down"},
      {82, L"Up"},
      {83, L"Num"},
      {84, L"//"},
      {85, L"Num *"},
      {86, L"Num -"},
      {87, L"Num +"},
      {98, L"Num 0"},
      {99, L"Num Del"},
      {101, L"Menu"},
      {175, L"Fn"},
      {224, L"Ctrl"},
      {228, L"Ctrl"},
      {225, L"Shift"},
      {229, L"Shift"},
      {226, L"Alt"},
      {230, L"Alt"},
      {227, L"Windows"},
  };
  for (const auto& [usage, name] : singles) expected[usage] = name;
  // Every usage from -1 to 299 that is not in the map must give the empty string.
  for (int usage = -1; usage < 300; ++usage) {
    const auto it = expected.find(usage);
    EXPECT_EQ(HidUsageName(usage), it == expected.end() ? L"" : it->second) << "usage " << usage;
  }
}

}  // namespace
