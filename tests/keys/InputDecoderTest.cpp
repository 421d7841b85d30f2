// Decoding captured input: keys with their names and the held-key bookkeeping, pointer buttons
// and the wheel by its direction.
#include <gtest/gtest.h>

#include "keys/InputDecoder.h"

namespace {

using Device = RawInput::Device;

// One raw input with the kind, state, code and name the decoder must give back.
struct Case {
  RawInput input;
  int kind, state, code;
  const wchar_t* name;
};

TEST(InputDecoderTest, SingleEvents) {
  // Keyboard codes pass through except 16 and 17, which come back as 160 and 162 named Shift and
  // Ctrl. Mouse buttons 1, 2, 3, 8 and 9 become codes 1, 4, 2, 8 and 16. Wheel events 4 and 5
  // count only when pressed, as kWheelForward with code 1 or kWheelBackward with 255. A wheel
  // release and button 6 give kIgnore, and other devices give kOther with code 0.
  const Case cases[] = {
      {{Device::Keyboard, true, 'A'}, CapturedInput::kKeyboard, CapturedInput::kDown, 'A', L"A"},
      {{Device::Keyboard, false, 'A'}, CapturedInput::kKeyboard, CapturedInput::kUp, 'A', L"A"},
      {{Device::Keyboard, true, 16}, CapturedInput::kKeyboard, CapturedInput::kDown, 160, L"Shift"},
      {{Device::Keyboard, true, 17}, CapturedInput::kKeyboard, CapturedInput::kDown, 162, L"Ctrl"},
      {{Device::Keyboard, true, 165}, CapturedInput::kKeyboard, CapturedInput::kDown, 165, L"RAlt"},
      {{Device::Keyboard, true, 175}, CapturedInput::kKeyboard, CapturedInput::kDown, 175, L"Vol Up"},
      {{Device::Keyboard, true, 0x70}, CapturedInput::kKeyboard, CapturedInput::kDown, 0x70, L"F1"},
      {{Device::Mouse, true, 1}, CapturedInput::kMouse, CapturedInput::kDown, 1, L"LB"},
      {{Device::Mouse, false, 2}, CapturedInput::kMouse, CapturedInput::kUp, 4, L"MB"},
      {{Device::Mouse, true, 3}, CapturedInput::kMouse, CapturedInput::kDown, 2, L"RB"},
      {{Device::Mouse, true, 8}, CapturedInput::kMouse, CapturedInput::kDown, 8, L"Backward"},
      {{Device::Mouse, false, 9}, CapturedInput::kMouse, CapturedInput::kUp, 16, L"Forward"},
      {{Device::Mouse, true, 4}, CapturedInput::kMouse, CapturedInput::kWheelForward, 1, L"Scroll Up"},
      {{Device::Mouse, true, 5}, CapturedInput::kMouse, CapturedInput::kWheelBackward, 255, L"Scroll Down"},
      {{Device::Mouse, false, 4}, CapturedInput::kIgnore, CapturedInput::kDown, 0, L""},  // a notch's release
      {{Device::Mouse, true, 6}, CapturedInput::kIgnore, CapturedInput::kDown, 0, L""},   // sideways
      {{Device::Other, true, 1}, CapturedInput::kOther, CapturedInput::kDown, 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.code);
    // A fresh decoder for each case, so held-key state from one case cannot turn another into a
    // repeat.
    InputDecoder decoder;
    const CapturedInput out = decoder.Decode(c.input);
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.state, c.state);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(out.name, c.name);
  }
}

TEST(InputDecoderTest, AutoRepeatIsDroppedUntilTheKeyIsReleased) {
  InputDecoder decoder;
  EXPECT_EQ(decoder.Decode({Device::Keyboard, true, 'B'}).kind, CapturedInput::kKeyboard);
  // A second press of B with no release between is a repeat and ignored; pressing C does not clear
  // B's held state.
  EXPECT_EQ(decoder.Decode({Device::Keyboard, true, 'B'}).kind, CapturedInput::kIgnore);
  EXPECT_EQ(decoder.Decode({Device::Keyboard, true, 'C'}).kind, CapturedInput::kKeyboard);
  // The release is reported and clears B, so the next press counts again.
  EXPECT_EQ(decoder.Decode({Device::Keyboard, false, 'B'}).kind, CapturedInput::kKeyboard);
  EXPECT_EQ(decoder.Decode({Device::Keyboard, true, 'B'}).kind, CapturedInput::kKeyboard);
  // Reset forgets every held key, so C, still held from earlier, is reported again.
  decoder.Reset();
  EXPECT_EQ(decoder.Decode({Device::Keyboard, true, 'C'}).kind, CapturedInput::kKeyboard) << "a new capture";
}

}  // namespace
