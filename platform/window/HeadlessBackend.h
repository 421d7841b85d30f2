// The headless backend: windows exist only in memory, each with its surface; painting lands
// there; input is injected by the calls below; nothing depends on a display or on real time.
// Call everything on the UI thread (the thread that owns the windows).
#pragma once

#include <chrono>
#include <string>

#include "platform/gfx/Surface.h"
#include "platform/os/Clock.h"
#include "platform/window/Backend.h"
#include "platform/window/InputRouter.h"

namespace plat {

class HeadlessBackend : public WindowBackend {
 public:
  const char* Name() const override { return "headless"; }
  // The surfaces hold per-pixel alpha and nothing else is in the way.
  bool SupportsPerPixelAlpha() const override { return true; }
  ScreenInfo Screen() const override;
  RECT WorkArea() const override;
  void CursorChanged(int idcNumber) override { m_cursor = idcNumber; }

  // The screen: 1920 x 1080 at 96 DPI unless set; an empty work area means the whole screen.
  void SetScreen(int width, int height, int dpi = 96, RECT workArea = RECT{});
  // The desktop's scale (1.5 for 150 %): the monitor's effective DPI becomes 96 x scale.
  void SetScale(double scale);
  // TESSEL_SCREEN=<width>x<height> and TESSEL_SCALE=<scale>, for a whole program run without a
  // display (screenshots at a desktop scale); either may be missing.
  void SetScreenFromEnvironment();

  // Pointer.  Screen coordinates, or client coordinates of a window.
  void MoveMouse(POINT screen);
  void MoveMouse(HWND hwnd, POINT client);
  void ButtonDown(MouseButton button = MouseButton::Left);
  void ButtonUp(MouseButton button = MouseButton::Left);
  // Move there, press and release.
  void Click(HWND hwnd, POINT client, MouseButton button = MouseButton::Left);
  void ClickScreen(POINT screen, MouseButton button = MouseButton::Left);
  // delta per notch 120 (WHEEL_DELTA), positive away from the user; at the pointer.
  void Wheel(int delta);
  void PointerLeaves() { RoutePointerLeft(); }

  // Keyboard.  ch: the character the key types; by default the US layout's one for the key
  // and the current Shift, Ctrl and Caps Lock state.
  void KeyDown(UINT vk);
  void KeyDown(UINT vk, DWORD ch);
  void KeyUp(UINT vk);
  void KeyPress(UINT vk) {
    KeyDown(vk);
    KeyUp(vk);
  }
  void TypeText(const std::wstring& text) { RouteText(text); }
  void Compose(const std::wstring& text, int cursor) { RouteComposition(text, cursor); }

  // The desktop moves the focus to another program, or back to a window of ours.
  void FocusToOtherProgram() { RouteDesktopFocus(nullptr); }
  void FocusBackTo(HWND topLevel) { RouteDesktopFocus(topLevel); }

  // Dispatches everything the calling thread's queue holds, including due timers and paints,
  // until nothing is left; stops at WM_QUIT (which stays queued).  Returns the number of
  // messages dispatched.
  int PumpUntilIdle(int limit = 1000000);
  // Moves the manual clock forward, stopping at every timer deadline on the way so each due
  // timer fires in order, and pumps after each step.
  int AdvanceAndPump(ManualClock& clock, std::chrono::milliseconds duration);

  // What the window shows (its surface with its children composed), and as a PNG file.
  gfx::Surface Snapshot(HWND hwnd) const;
  bool SavePng(HWND hwnd, const std::string& path) const;
  // The IDC_ number of the cursor last shown.
  int CursorShown() const { return m_cursor; }

 private:
  ScreenInfo m_screen{1920, 1080, true, true, false, 96};
  RECT m_work{};
  int m_cursor = 32512;
};

// The running backend when it is the headless one, else null.
HeadlessBackend* GetHeadlessBackend();

}  // namespace plat
