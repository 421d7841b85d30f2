// The 4-byte button records an assignment becomes, checked byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "device/KeyCode.h"

namespace {

// Builds an assignment for slot key_code 1. Only the macro type and its three values vary between
// cases, and value2 and value3 default to zero for types that use a single value.
KeyMacroData Assignment(int type, int value, int value2 = 0, int value3 = 0) {
  KeyMacroData a;
  a.key_code = 1;
  a.macro_type = type;
  a.macro_value = value;
  a.macro_value2 = value2;
  a.macro_value3 = value3;
  return a;
}

// The record the slot held before the assignment. Its last two bytes are zero, so the tests that
// need to see which bytes survive use other previous records instead.
const KeyCode kPrevious = {0x10, 0x02, 0x00, 0x00};  // slot 1's default
// An empty list of placed macros, for assignments that don't refer to a macro.
const std::vector<int> kNoMacros;

TEST(KeyCodeTest, DefaultSlots) {
  const KeyCode expected[] = {{0x10, 0x01, 0, 0}, {0x10, 0x02, 0, 0}, {0x10, 0x04, 0, 0},
                              {0x10, 0x10, 0, 0}, {0x10, 0x08, 0, 0}, {0x10, 0x20, 0, 0},
                              {0x10, 0x40, 0, 0}, {0x1F, 0x01, 0, 0}, {0x1F, 0x00, 0, 0}};
  // The slot number goes into the failure message, so a mismatch names its slot.
  for (int slot = 0; slot < kKeySlotCount; ++slot) EXPECT_EQ(DefaultKeyCode(slot), expected[slot]) << slot;
}

TEST(KeyCodeTest, EveryShortcutValue) {
  const KeyCode expected[] = {
      {},  // 0: not a shortcut
      {0x20, 0x01, 0x1B, 0},
      {0x20, 0x01, 0x06, 0},
      {0x20, 0x01, 0x19, 0},
      {0x20, 0x01, 0x16, 0},
      {0x20, 0x01, 0x13, 0},
      {0x20, 0x01, 0x04, 0},
      {0x20, 0x01, 0x1D, 0},
      {0x20, 0x01, 0x1C, 0},
      {0x20, 0x08, 0x16, 0},
      {0x20, 0x08, 0x13, 0},
      {0x20, 0x01, 0x2E, 0},
      {0x20, 0x01, 0x2D, 0},
      {0x20, 0x0A, 0x16, 0},
      {0x20, 0x08, 0x36, 0},
      {0x20, 0x08, 0x0B, 0},
      {0x20, 0x08, 0x08, 0},
      {0x20, 0x08, 0x15, 0},
      {0x20, 0x08, 0x07, 0},
      {0x20, 0x08, 0x36, 0},
      {0x20, 0x04, 0x2B, 0},
      {0x20, 0x04, 0x3D, 0},
      {0x20, 0x08, 0x52, 0},
      {0x20, 0x08, 0x10, 0},
      {0x20, 0x08, 0x0F, 0},
      {0x20, 0x03, 0x29, 0},
      {0x20, 0x08, 0x1B, 0},
      {0x40, 0x01, 0x00, 0},
      {0x40, 0x02, 0x00, 0},
      {0x40, 0x04, 0x00, 0},
      {0x20, 0x09, 0x12, 0},
      {0x20, 0x08, 0x2E, 0},
      {0x20, 0x08, 0x0A, 0},
      {0x20, 0x09, 0x07, 0},
      {0x20, 0x09, 0x50, 0},
      {0x20, 0x09, 0x4F, 0},
      {0x20, 0x09, 0x3D, 0},
      {0x20, 0x08, 0x2B, 0},
  };
  // Entry 0 of the table is a placeholder, so each value from 1 to 37 indexes its own expectation
  // directly.
  for (int value = 1; value <= 37; ++value) {
    EXPECT_EQ(EncodeKeyCode(kPrevious, Assignment(7, value), kNoMacros), expected[value]) << "value " << value;
  }
  // The last byte is the slot's own.
  EXPECT_EQ(EncodeKeyCode({1, 2, 3, 4}, Assignment(7, 1), kNoMacros), (KeyCode{0x20, 0x01, 0x1B, 4}));
  // A value outside the table still makes the slot a shortcut: c0 = 0x20, c1..c3 stay.
  for (int value : {0, 38, -1}) {
    // Unlike the mouse functions below, an unknown shortcut value changes only the first byte:
    // from {0x10, 2, 3, 4} the result is {0x20, 2, 3, 4}.
    EXPECT_EQ(EncodeKeyCode({0x10, 2, 3, 4}, Assignment(7, value), kNoMacros), (KeyCode{0x20, 2, 3, 4})) << value;
  }
}

TEST(KeyCodeTest, MouseFunctions) {
  const std::pair<int, KeyCode> cases[] = {
      {1, {0x10, 0x01, 0, 0}}, {2, {0x10, 0x04, 0, 0}},  {3, {0x10, 0x02, 0, 0}},  {4, {0x10, 0x01, 0x02, 0}},
      {5, {0x10, 0x10, 0, 0}}, {6, {0x10, 0x08, 0, 0}},  {7, {0x10, 0x20, 0, 0}},  {8, {0x10, 0x40, 0, 0}},
      {9, {0x10, 0, 0, 0xFE}}, {10, {0x10, 0, 0, 0x02}}, {11, {0x1F, 0x01, 0, 0}}, {12, {0x1F, 0x00, 0, 0}},
      {13, {0x10, 0, 0, 0}},   {0, {0x10, 0, 0, 0}},
  };
  for (const auto& [value, code] : cases) {
    // All four bytes come from the table, so the {9, 9, 9, 9} start never survives. Values 0 and
    // 13, outside the table, give {0x10, 0, 0, 0} instead of keeping the previous bytes.
    EXPECT_EQ(EncodeKeyCode({9, 9, 9, 9}, Assignment(1, value), kNoMacros), code) << "value " << value;
  }
}

TEST(KeyCodeTest, KeyboardKeys) {
  struct Case {
    int key, modifiers, key2;
    KeyCode code;
  };
  const Case cases[] = {
      {0xE1, 0, 0, {0x20, 0x02, 0x00, 0x00}},        // left Shift alone: the modifier, no key
      {0xE7, 0, 0x04, {0x20, 0x80, 0x00, 0x04}},     // right GUI alone, second key A
      {0x04, 0x03, 0, {0x20, 0x03, 0x04, 0x00}},     // Ctrl+Shift+A
      {0xE0, 0x02, 0xE4, {0x20, 0x02, 0x01, 0x10}},  // with modifiers a modifier key is its bit
      {0x28, 0, 0, {0x20, 0x00, 0x28, 0x00}},
  };
  for (const Case& c : cases) {
    // Type 2 takes the key in value, modifier bits in value2 and a second key in value3. For an
    // ordinary key the expected record has the modifiers in byte 1 and the key in byte 2, as in
    // Ctrl+Shift+A with modifiers 0x03 giving {0x20, 0x03, 0x04, 0x00}.
    EXPECT_EQ(EncodeKeyCode(kPrevious, Assignment(2, c.key, c.modifiers, c.key2), kNoMacros), c.code) << c.key;
  }
}

TEST(KeyCodeTest, MultimediaMacroDisabledAndHostFunctions) {
  // Its last two bytes, 0x77 and 0x66, are nonzero, so the expectations below can show which
  // previous bytes each type keeps.
  const KeyCode previous = {0x10, 0x02, 0x77, 0x66};
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(4, 1), kNoMacros), (KeyCode{0x30, 0x83, 0x01, 0x66}));
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(4, 2), kNoMacros), (KeyCode{0x30, 0xCD, 0x77, 0x66}));
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(4, 13), kNoMacros), (KeyCode{0x30, 0x8A, 0x01, 0x66}));
  // A value outside the table still makes the slot a multimedia key: c0 = 0x30, c1..c3 stay.
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(4, 9), kNoMacros), (KeyCode{0x30, 0x02, 0x77, 0x66}))
      << "no such multimedia value";

  // The placed list is read by position. Macro 42 sits at index 2, and the expected record carries
  // 2 in byte 1, followed by value2 3 and value3 2. An id that is not in the list, 41 or 7, leaves
  // the previous record unchanged.
  const std::vector<int> placed = {40, 0, 42};  // macro 41 did not fit
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(5, 42, 3, 2), placed), (KeyCode{0x60, 0x02, 0x03, 0x02}));
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(5, 41, 1, 1), placed), previous);
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(5, 7, 1, 1), placed), previous) << "a deleted macro";

  // Type 8 clears the whole record, previous bytes included.
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(8, 1), kNoMacros), (KeyCode{0, 0, 0, 0}));
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(9, 0xFF), kNoMacros), (KeyCode{0x50, 0x09, 0xFF, 0x66}));
  // A reference the report byte cannot carry would come back as another program's: refused.
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(9, 0x105), kNoMacros), previous);
  // The same refusal applies to type 11 with 256, one past the largest byte value, while the
  // values 3 and 7 below fit.
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(11, 256), kNoMacros), previous);
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(10, 7), kNoMacros), (KeyCode{0x50, 0x0A, 0x07, 0x66}));
  EXPECT_EQ(EncodeKeyCode(previous, Assignment(11, 3), kNoMacros), (KeyCode{0x50, 0x0B, 0x03, 0x66}));
  // Each of these types has no encoding, so the previous record comes back as it was.
  for (int type : {0, 3, 6, 12, -1}) EXPECT_EQ(EncodeKeyCode(previous, Assignment(type, 1), kNoMacros), previous);
}

}  // namespace
