// Conversions between virtual-key codes (the Windows values of platform/window/VirtualKeys.h),
// USB HID keyboard usages, modifier bits and the key names the key page shows.  Pure functions.
//
// Besides the virtual keys a few codes of this program's own stand for keys that have none:
// 666 → usage 50 (the non-US # key), 254 → 175 (the Fn key), 136..139 → themselves, 301 → 236,
// 302 → 235.
#pragma once

#include <string>

// The HID usage of a virtual key; 0 for keys without one.
int VkToHidUsage(int vk);
// The virtual key of a HID usage; 0 for usages without one.  Both Ctrl, Shift and Alt usages give
// the generic VK_CONTROL, VK_SHIFT and VK_MENU; the left GUI gives VK_LWIN.
int HidUsageToVk(int usage);
// The modifier bit of a modifier given as virtual key or as HID usage (Ctrl 0x01/0x10, Shift
// 0x02/0x20, Alt 0x04/0x40, GUI 0x08/0x80 for left/right); any other value is returned as it is.
int ModifierBit(int vkOrUsage);
// Usages 224..231 (the modifier usages) give 1 << (usage - 224); others are returned as they are.
int HidModifierBit(int usage);
// The name of a HID usage as the key capture field shows it; empty for usages without one.
std::wstring HidUsageName(int usage);
