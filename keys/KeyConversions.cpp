/*
 * Maps between virtual keys and HID usages. The consecutive runs (letters, digits, function keys,
 * keypad digits) use arithmetic, and everything else uses a linear table search. VkToHidUsage
 * checks the runs before kVkUsage. HidUsageToVk checks kUsageVkSpecial first, so those entries win
 * over both the runs and the inverse of kVkUsage. ModifierBit accepts either encoding because both
 * codes share one table, and HidUsageName names a usage directly without going through a virtual
 * key.
 */
#include "keys/KeyConversions.h"

#include <array>
#include <utility>

#include "platform/window/VirtualKeys.h"

namespace {

using namespace plat;

// Virtual key → usage for everything that is not a run of consecutive codes.
constexpr std::pair<int, int> kVkUsage[] = {
    {VK_RETURN, 40},
    {VK_ESCAPE, 41},
    {VK_BACK, 42},
    {VK_TAB, 43},
    {VK_SPACE, 44},
    {VK_OEM_MINUS, 45},
    {VK_OEM_PLUS, 46},
    {VK_OEM_4, 47},
    {VK_OEM_6, 48},
    {VK_OEM_5, 49},
    {VK_OEM_1, 51},
    {VK_OEM_7, 52},
    {VK_OEM_3, 53},
    {VK_OEM_COMMA, 54},
    {VK_OEM_PERIOD, 55},
    {VK_OEM_2, 56},
    {VK_CAPITAL, 57},
    {VK_SNAPSHOT, 70},
    {VK_SCROLL, 71},
    {VK_PAUSE, 72},
    {VK_INSERT, 73},
    {VK_HOME, 74},
    {VK_PRIOR, 75},
    {VK_DELETE, 76},
    {VK_END, 77},
    {VK_NEXT, 78},
    {VK_RIGHT, 79},
    {VK_LEFT, 80},
    {VK_DOWN, 81},
    {VK_UP, 82},
    {VK_NUMLOCK, 83},
    {VK_DIVIDE, 84},
    {VK_MULTIPLY, 85},
    {VK_SUBTRACT, 86},
    {VK_ADD, 87},
    {VK_SEPARATOR, 88},
    {VK_NUMPAD0, 98},
    {VK_DECIMAL, 99},
    {VK_OEM_102, 100},
    {VK_APPS, 101},
    {VK_LCONTROL, 224},
    {VK_LSHIFT, 225},
    {VK_LMENU, 226},
    {VK_LWIN, 227},
    {VK_RCONTROL, 228},
    {VK_RSHIFT, 229},
    {VK_RMENU, 230},
    {VK_RWIN, 231},
    // The program's own codes.
    {666, 50},
    {254, 175},
    {136, 136},
    {137, 137},
    {138, 138},
    {139, 139},
    {301, 236},
    {302, 235},
};

// Usages whose virtual key is not simply the inverse of the table above.
constexpr std::pair<int, int> kUsageVkSpecial[] = {
    {40, 13},  {88, 253}, {101, 93}, {175, 250}, {209, 175}, {210, 174}, {211, 173}, {212, 183},
    {224, 17}, {228, 17}, {225, 16}, {229, 16},  {226, 18},  {230, 18},  {227, 91},
};

// Each modifier appears twice, as a virtual key and as a HID usage, both mapped to the same bit.
// Left keys use the low nibble and right keys the high one.
constexpr std::pair<int, int> kModifierBits[] = {
    {VK_LWIN, 0x08},   {227, 0x08}, {VK_RWIN, 0x80},     {231, 0x80}, {VK_LSHIFT, 0x02},   {225, 0x02},
    {VK_RSHIFT, 0x20}, {229, 0x20}, {VK_LCONTROL, 0x01}, {224, 0x01}, {VK_RCONTROL, 0x10}, {228, 0x10},
    {VK_LMENU, 0x04},  {226, 0x04}, {VK_RMENU, 0x40},    {230, 0x40},
};

}  // namespace

int VkToHidUsage(int vk) {
  // 'A' is usage 4, so 'Z' (90) gives 4 + 25 = 29.
  if (vk >= 'A' && vk <= 'Z') return 4 + (vk - 'A');
  // Digits 1..9 give usages 30..38, and '0' follows them as 39.
  if (vk >= '1' && vk <= '9') return 30 + (vk - '1');
  if (vk == '0') return 39;
  // F1..F12 give 58..69, F13..F24 give 104..115, and keypad 1..9 give 89..97. Keypad 0 comes from
  // the table.
  if (vk >= static_cast<int>(VK_F1) && vk <= static_cast<int>(VK_F12)) return 58 + (vk - static_cast<int>(VK_F1));
  if (vk >= static_cast<int>(VK_F13) && vk <= static_cast<int>(VK_F24)) return 104 + (vk - static_cast<int>(VK_F13));
  if (vk >= static_cast<int>(VK_NUMPAD1) && vk <= static_cast<int>(VK_NUMPAD9)) {
    return 89 + (vk - static_cast<int>(VK_NUMPAD1));
  }
  // Codes outside these runs are looked up in kVkUsage, where the first match wins.
  for (const auto& [key, usage] : kVkUsage) {
    if (key == vk) return usage;
  }
  return 0;
}

int HidUsageToVk(int usage) {
  // The special table comes first. For example, usage 224 returns 17 here rather than VK_LCONTROL
  // from the inverse of kVkUsage.
  for (const auto& [u, vk] : kUsageVkSpecial) {
    if (u == usage) return vk;
  }
  if (usage >= 4 && usage <= 29) return 'A' + (usage - 4);
  if (usage >= 30 && usage <= 38) return '1' + (usage - 30);
  if (usage == 39) return '0';
  if (usage >= 58 && usage <= 69) return static_cast<int>(VK_F1) + (usage - 58);
  if (usage >= 104 && usage <= 115) return static_cast<int>(VK_F13) + (usage - 104);
  if (usage >= 89 && usage <= 97) return static_cast<int>(VK_NUMPAD1) + (usage - 89);
  // Reverse search of kVkUsage: the first pair with this usage gives its virtual key. Usages
  // listed in kUsageVkSpecial never reach this search.
  for (const auto& [vk, u] : kVkUsage) {
    if (u == usage) return vk;
  }
  return 0;
}

int ModifierBit(int vkOrUsage) {
  for (const auto& [code, bit] : kModifierBits) {
    if (code == vkOrUsage) return bit;
  }
  // A value missing from the table is returned unchanged; for example, 65 gives 65.
  return vkOrUsage;
}

int HidModifierBit(int usage) {
  // Usage 224 gives 1 and 231 gives 1 << 7 = 0x80, the same bits ModifierBit gives for these
  // usages.
  if (usage >= 224 && usage <= 231) return 1 << (usage - 224);
  return usage;
}

std::wstring HidUsageName(int usage) {
  if (usage >= 4 && usage <= 29) return std::wstring(1, static_cast<wchar_t>(L'A' + (usage - 4)));
  if (usage >= 30 && usage <= 38) return std::wstring(1, static_cast<wchar_t>(L'1' + (usage - 30)));
  if (usage == 39) return L"0";
  // Usage 58 gives "F" + (58 - 57) = "F1"; on the next line, keypad usage 89 gives "Num " + (89 -
  // 88) = "Num 1".
  if (usage >= 58 && usage <= 69) return L"F" + std::to_wstring(usage - 57);
  if (usage >= 89 && usage <= 97) return L"Num " + std::to_wstring(usage - 88);
  switch (usage) {
    case 40:
    case 88:
      return L"Enter";
    case 41:
      return L"Esc";
    case 42:
      return L"Backspace";
    case 43:
      return L"Tab";
    case 44:
      return L"Space";
    case 45:
      return L"-";
    case 46:
      return L"=";
    case 47:
      return L"[";
    case 48:
      return L"]";
    case 49:
      return L"\\";
    case 51:
      return L";";
    case 52:
      return L"'";
    case 53:
      return L"`";
    case 54:
      return L",";
    case 55:
      return L".";
    case 56:
      return L"/";
    case 57:
      return L"Caps Lock";
    case 70:
      return L"Print Screen";
    case 71:
      return L"Scrlk";
    case 72:
      return L"Pause";
    case 73:
      return L"Insert";
    case 74:
      return L"Home";
    case 75:
      return L"Page Up";
    case 76:
      return L"Delete";
    case 77:
      return L"End";
    case 78:
      return L"Page Down";
    case 79:
      return L"Right";
    case 80:
      return L"Left";
    case 81:
      return L"Down";
    case 82:
      return L"Up";
    case 83:
      return L"Num";
    case 84:
      return L"//";
    case 85:
      return L"Num *";
    case 86:
      return L"Num -";
    case 87:
      return L"Num +";
    case 98:
      return L"Num 0";
    case 99:
      return L"Num Del";
    case 101:
      return L"Menu";
    case 175:
      return L"Fn";
    case 224:
    case 228:
      return L"Ctrl";
    case 225:
    case 229:
      return L"Shift";
    case 226:
    case 230:
      return L"Alt";
    case 227:
      return L"Windows";
    default:
      return std::wstring();
  }
}
