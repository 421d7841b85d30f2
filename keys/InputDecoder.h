// Turns global keyboard and mouse input (as the capture source delivers it) into the events the
// macro recorder and the key capture fields take: a kind, a state, a code and a shown name.
// Auto-repeated key downs are dropped by keeping the set of held keys.
#pragma once

#include <set>
#include <string>

#include "platform/os/GlobalInput.h"

using RawInput = plat::RawInput;

struct CapturedInput {
  enum Kind { kIgnore = 0, kMouse = 1, kKeyboard = 2, kOther = 3 };
  enum State { kDown = 0, kUp = 1, kWheelForward = 3, kWheelBackward = 4 };
  int kind = kIgnore;
  int state = kDown;
  // Keyboard: the virtual key (generic Shift/Ctrl/Alt become their left-hand codes).  Mouse:
  // 1 left, 2 right, 4 middle, 8 back, 16 forward; 1 / 255 for the wheel.
  int code = 0;
  std::wstring name;  // empty: nothing to act on
};

class InputDecoder {
 public:
  CapturedInput Decode(const RawInput& input);
  // A new capture starts with no key held.
  void Reset() { m_held.clear(); }

  // The name shown for a virtual key ("A", "Shift", "Vol Up"); empty for an unknown key.
  static std::wstring KeyName(int vk);

 private:
  std::set<int> m_held;
};
