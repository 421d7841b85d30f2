/*
 * Converts each raw capture event into a CapturedInput. Keyboard events get a left-hand virtual
 * key and a name from the fixed table or the HID usage name, and auto-repeats are filtered through
 * the decoder's held-key set. Mouse events map pointer button numbers to the recorder's button
 * codes, and each wheel notch becomes one wheel event. Decode depends on m_held across calls, so
 * key downs and ups must arrive in order, and Reset must run before a new capture.
 */
#include "keys/InputDecoder.h"

#include "keys/KeyConversions.h"

namespace {

// A virtual key paired with the name KeyName returns for it before any usage-based naming is
// tried.
struct FixedName {
  int vk;
  const wchar_t* name;
};
// Keys whose names do not come from the keyboard layout.
constexpr FixedName kFixedNames[] = {
    {19, L"Pause"},       {44, L"Print Screen"}, {91, L"Windows"},     {92, L"RWindows"},  {93, L"Application"},
    {144, L"Num Lock"},   {160, L"Shift"},       {161, L"RShift"},     {162, L"Ctrl"},     {163, L"RCtrl"},
    {164, L"Alt"},        {165, L"RAlt"},        {166, L"Backward"},   {167, L"Forward"},  {168, L"Refresh"},
    {169, L"Stop"},       {170, L"Search"},      {171, L"Favorites"},  {172, L"Home"},     {173, L"Vol Mute"},
    {174, L"Vol Down"},   {175, L"Vol Up"},      {176, L"Next"},       {177, L"Prev"},     {178, L"Stop"},
    {179, L"Play/Pause"}, {180, L"EMail"},       {181, L"Multimedia"}, {182, L"Computer"}, {183, L"Cal"},
};

struct MouseButtonName {
  int button;  // pointer button number
  int code;
  const wchar_t* name;
};
// Maps a pointer button number to its reported code and name. The middle button is number 2 but
// code 4, and the right button is number 3 but code 2, which gives the code values CapturedInput
// documents.
constexpr MouseButtonName kMouseButtons[] = {
    {1, 1, L"LB"}, {2, 4, L"MB"}, {3, 2, L"RB"}, {8, 8, L"Backward"}, {9, 16, L"Forward"},
};
constexpr int kWheelForwardButton = 4;
constexpr int kWheelBackwardButton = 5;

}  // namespace

std::wstring InputDecoder::KeyName(int vk) {
  // The search is linear and the first match wins. A key missing from the table is named by
  // HidUsageName of its usage, so a key with neither gives an empty name.
  for (const FixedName& f : kFixedNames) {
    if (f.vk == vk) return f.name;
  }
  return HidUsageName(VkToHidUsage(vk));
}

CapturedInput InputDecoder::Decode(const RawInput& input) {
  CapturedInput out;
  switch (input.device) {
    case RawInput::Device::Keyboard: {
      int vk = input.code;
      // The generic modifier codes are recorded as their left-hand keys.
      if (vk == 16) vk = 160;
      if (vk == 17) vk = 162;
      if (vk == 18) vk = 164;
      out.state = input.down ? CapturedInput::kDown : CapturedInput::kUp;
      out.code = vk;
      out.name = KeyName(vk);
      if (input.down) {
        // A key already held is the keyboard's auto-repeat.
        if (!m_held.insert(vk).second) {
          out.kind = CapturedInput::kIgnore;
          return out;
        }
      } else {
        // Erasing a key that is not held does nothing, so a stray up still produces a keyboard
        // event.
        m_held.erase(vk);
      }
      out.kind = CapturedInput::kKeyboard;
      return out;
    }
    case RawInput::Device::Mouse: {
      if (input.code == kWheelForwardButton || input.code == kWheelBackwardButton) {
        // One notch is one press; its release carries nothing.
        if (!input.down) return out;
        const bool forward = input.code == kWheelForwardButton;
        out.kind = CapturedInput::kMouse;
        out.state = forward ? CapturedInput::kWheelForward : CapturedInput::kWheelBackward;
        out.code = forward ? 1 : 255;
        out.name = forward ? L"Scroll Up" : L"Scroll Down";
        return out;
      }
      for (const MouseButtonName& b : kMouseButtons) {
        if (b.button != input.code) continue;
        out.kind = CapturedInput::kMouse;
        out.state = input.down ? CapturedInput::kDown : CapturedInput::kUp;
        out.code = b.code;
        out.name = b.name;
        return out;
      }
      // out keeps kind kIgnore and an empty name here.
      return out;  // sideways scrolling and unknown buttons: dropped
    }
    case RawInput::Device::Other:
      out.kind = CapturedInput::kOther;
      return out;
  }
  return out;
}
