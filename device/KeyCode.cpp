#include "device/KeyCode.h"

#include "keys/KeyConversions.h"
#include "keys/KeyFunctionType.h"

namespace {

constexpr KeyCode kDefaults[kKeySlotCount] = {
    {0x10, 0x01, 0x00, 0x00}, {0x10, 0x02, 0x00, 0x00}, {0x10, 0x04, 0x00, 0x00},
    {0x10, 0x10, 0x00, 0x00}, {0x10, 0x08, 0x00, 0x00}, {0x10, 0x20, 0x00, 0x00},
    {0x10, 0x40, 0x00, 0x00}, {0x1F, 0x01, 0x00, 0x00}, {0x1F, 0x00, 0x00, 0x00},
};

// value → (c0, modifiers, usage); index = value.
constexpr ShortcutCode kShortcuts[] = {
    {0, 0, 0},           // 0: none
    {0x20, 0x01, 0x1B},  // 1 Ctrl+X
    {0x20, 0x01, 0x06},  // 2 Ctrl+C
    {0x20, 0x01, 0x19},  // 3 Ctrl+V
    {0x20, 0x01, 0x16},  // 4 Ctrl+S
    {0x20, 0x01, 0x13},  // 5 Ctrl+P
    {0x20, 0x01, 0x04},  // 6 Ctrl+A
    {0x20, 0x01, 0x1D},  // 7 Ctrl+Z
    {0x20, 0x01, 0x1C},  // 8 Ctrl+Y
    {0x20, 0x08, 0x16},  // 9 Win+S
    {0x20, 0x08, 0x13},  // 10 Win+P
    {0x20, 0x01, 0x2E},  // 11 Ctrl+=
    {0x20, 0x01, 0x2D},  // 12 Ctrl+-
    {0x20, 0x0A, 0x16},  // 13 Win+Shift+S
    {0x20, 0x08, 0x36},  // 14 (not offered; as 19)
    {0x20, 0x08, 0x0B},  // 15 Win+H
    {0x20, 0x08, 0x08},  // 16 Win+E
    {0x20, 0x08, 0x15},  // 17 Win+R
    {0x20, 0x08, 0x07},  // 18 Win+D
    {0x20, 0x08, 0x36},  // 19 Win+,
    {0x20, 0x04, 0x2B},  // 20 Alt+Tab
    {0x20, 0x04, 0x3D},  // 21 Alt+F4
    {0x20, 0x08, 0x52},  // 22 Win+Up
    {0x20, 0x08, 0x10},  // 23 Win+M
    {0x20, 0x08, 0x0F},  // 24 Win+L
    {0x20, 0x03, 0x29},  // 25 Ctrl+Shift+Esc
    {0x20, 0x08, 0x1B},  // 26 Win+X
    {0x40, 0x01, 0x00},  // 27 device function 1
    {0x40, 0x02, 0x00},  // 28 device function 2
    {0x40, 0x04, 0x00},  // 29 device function 4
    {0x20, 0x09, 0x12},  // 30 Ctrl+Win+O
    {0x20, 0x08, 0x2E},  // 31 Win+=
    {0x20, 0x08, 0x0A},  // 32 Win+G
    {0x20, 0x09, 0x07},  // 33 Ctrl+Win+D
    {0x20, 0x09, 0x50},  // 34 Ctrl+Win+Left
    {0x20, 0x09, 0x4F},  // 35 Ctrl+Win+Right
    {0x20, 0x09, 0x3D},  // 36 Ctrl+Win+F4
    {0x20, 0x08, 0x2B},  // 37 Win+Tab
};
constexpr int kShortcutCount = static_cast<int>(sizeof kShortcuts / sizeof kShortcuts[0]);

std::uint8_t Low(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// A keyboard key of a key record: a modifier usage becomes its modifier bit.
std::uint8_t KeyByte(int value) {
  return Low(HidModifierBit(value));
}

KeyCode MouseButtonCode(int value) {
  KeyCode code = {0x10, 0x00, 0x00, 0x00};
  switch (value) {
    case 1:
      code[1] = 0x01;
      break;
    case 2:
      code[1] = 0x04;
      break;
    case 3:
      code[1] = 0x02;
      break;
    case 4:
      code[1] = 0x01;
      code[2] = 0x02;
      break;
    case 5:
      code[1] = 0x10;
      break;
    case 6:
      code[1] = 0x08;
      break;
    case 7:
      code[1] = 0x20;
      break;
    case 8:
      code[1] = 0x40;
      break;
    case 9:
      code[3] = 0xFE;
      break;
    case 10:
      code[3] = 0x02;
      break;
    case 11:
      code[0] = 0x1F;
      code[1] = 0x01;
      break;
    case 12:
      code[0] = 0x1F;
      code[1] = 0x00;
      break;
    default:
      break;
  }
  return code;
}

}  // namespace

KeyCode DefaultKeyCode(int slot) {
  if (slot < 0 || slot >= kKeySlotCount) return {0, 0, 0, 0};
  return kDefaults[slot];
}

std::optional<ShortcutCode> ShortcutCodeOf(int value) {
  if (value < 1 || value >= kShortcutCount) return std::nullopt;
  return kShortcuts[value];
}

std::optional<int> ConsumerUsageOf(int value) {
  for (const MultimediaItem& item : MultimediaList()) {
    if (item.value == value) return item.consumer_usage;
  }
  return std::nullopt;
}

KeyCode EncodeKeyCode(const KeyCode& previous, const KeyMacroData& data, std::span<const int> macroIds) {
  KeyCode code = previous;
  switch (data.macro_type) {
    case static_cast<int>(KeyFunctionType::MouseButton):
      return MouseButtonCode(data.macro_value);
    case static_cast<int>(KeyFunctionType::KeyboardKey):
      code[0] = 0x20;
      if (data.macro_value2 == 0 && data.macro_value >= 0xE0 && data.macro_value <= 0xE7) {
        // A modifier alone is sent as the modifier, not as a key.
        code[1] = KeyByte(data.macro_value);
        code[2] = 0;
      } else {
        code[1] = Low(data.macro_value2);
        code[2] = KeyByte(data.macro_value);
      }
      code[3] = KeyByte(data.macro_value3);
      return code;
    case static_cast<int>(KeyFunctionType::Multimedia): {
      // A value outside the table still makes the slot a multimedia key; c1..c3 stay.
      code[0] = 0x30;
      const std::optional<int> usage = ConsumerUsageOf(data.macro_value);
      if (!usage) return code;
      code[1] = Low(*usage);
      if (*usage > 0xFF) code[2] = Low(*usage >> 8);
      return code;
    }
    case static_cast<int>(KeyFunctionType::Macro):
      for (std::size_t i = 0; i < macroIds.size(); ++i) {
        if (macroIds[i] != 0 && macroIds[i] == data.macro_value) {
          return {0x60, Low(static_cast<int>(i)), Low(data.macro_value2), Low(data.macro_value3)};
        }
      }
      return previous;
    case static_cast<int>(KeyFunctionType::Shortcut): {
      // A value outside the table still makes the slot a shortcut (c0 0x20); c1..c3 stay.
      const std::optional<ShortcutCode> shortcut = ShortcutCodeOf(data.macro_value);
      if (!shortcut) {
        code[0] = 0x20;
        return code;
      }
      code[0] = shortcut->c0;
      code[1] = shortcut->modifiers;
      code[2] = shortcut->usage;
      return code;
    }
    case static_cast<int>(KeyFunctionType::Disabled):
      return {0, 0, 0, 0};
    case static_cast<int>(KeyFunctionType::LaunchProgram):
    case static_cast<int>(KeyFunctionType::OpenWebPage):
    case static_cast<int>(KeyFunctionType::SendText):
      // The mouse hands the byte back when the button is pressed: a reference that does not fit
      // would come back as another entry's, so the slot keeps what it had.
      if (data.macro_value < 0 || data.macro_value > 0xFF) return previous;
      code[0] = 0x50;
      code[1] = Low(data.macro_type);
      code[2] = Low(data.macro_value);
      return code;
    default:
      return previous;
  }
}
