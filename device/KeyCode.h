// The mouse's 4-byte button records and how an assignment becomes one (the key frame 06 12
// carries nine of them, slot k in bytes 5 + 4k .. 8 + 4k).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "store/StoreRecords.h"

using KeyCode = std::array<std::uint8_t, 4>;

constexpr int kKeySlotCount = 9;

// The record a slot has without an assignment.
KeyCode DefaultKeyCode(int slot);

// Modifier bits and usage (bytes c1 c2) of a shortcut value, and byte c0 (0x20, or 0x40 for the
// device functions 27..29).  None for a value outside the shortcut table.
struct ShortcutCode {
  std::uint8_t c0;
  std::uint8_t modifiers;
  std::uint8_t usage;
};
std::optional<ShortcutCode> ShortcutCodeOf(int value);

// The HID consumer usage of a multimedia value; none for an unknown value.
std::optional<int> ConsumerUsageOf(int value);

// The record of an assignment, starting from the slot's previous record (bytes a type does not
// name keep it).  macroIds lists, per macro-image position, the id of the macro placed there
// (0 for a position holding no macro): a Macro assignment refers to its macro by that position,
// and one whose macro has no position keeps the previous record.  Types without a record (0, 3,
// 6, unknown) and values outside their tables keep the previous record too.
KeyCode EncodeKeyCode(const KeyCode& previous, const KeyMacroData& data, std::span<const int> macroIds);
