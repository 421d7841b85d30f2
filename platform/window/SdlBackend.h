// The SDL2 backend: one borderless SDL window per top-level window (X11 by default; Wayland
// where SDL drives it), the SDL event pump feeding the layer's queue, and each window's
// surface presented through SDL's window surface, dirty rectangles only.  Everything SDL runs
// on the thread that created the backend (the UI thread); windows made on other threads have
// no native window.  Other threads wake the loop with an SDL user event; the loop waits in
// SDL_WaitEventTimeout until the next timer deadline.
//
// Window kinds: WS_EX_TOOLWINDOW skips the taskbar; WS_EX_TOPMOST stays on top; the class
// "tooltips_class32", or WS_EX_NOACTIVATE with WS_EX_TOPMOST, makes a tooltip window;
// WS_EX_NOACTIVATE with WS_EX_TOOLWINDOW a popup-menu window.  A window whose WM_NCHITTEST
// answers HTCAPTION is dragged by the desktop (SDL_SetWindowHitTest).
//
// Layered windows: SDL 2.26 gives plain X11 windows no per-pixel alpha, so layered content is
// shown composed over black (SupportsPerPixelAlpha is false and the toolkit leaves out its
// shadow windows); a constant alpha is shown with SDL_SetWindowOpacity where the desktop has
// a compositor.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/window/Backend.h"
#include "platform/window/DesktopScale.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace plat {

class SdlBackend : public WindowBackend {
 public:
  // Null with a reason when SDL cannot open a display.
  static std::unique_ptr<SdlBackend> Create(std::string* error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  const char* Name() const override { return "sdl"; }
  bool SupportsPerPixelAlpha() const override { return false; }
  ScreenInfo Screen() const override;
  RECT WorkArea() const override;

  void WindowCreated(HWND hwnd) override;
  void WindowDestroyed(HWND hwnd) override;
  void WindowShown(HWND hwnd, bool visible, bool activate) override;
  void WindowMoved(HWND hwnd, const RECT& rect) override;
  void WindowMinimized(HWND hwnd, bool minimized) override;
  void WindowActivated(HWND hwnd) override;
  void WindowTitleChanged(HWND hwnd) override;
  void WindowOpacityChanged(HWND hwnd, BYTE alpha) override;
  void WindowContentChanged(HWND topLevel, const RECT& dirty) override;
  void CaptureChanged(HWND capture) override;
  void CursorChanged(int idcNumber) override;
  void CursorMoved(POINT screen) override;
  void TextInputArea(HWND hwnd, const RECT& screenRect) override;
  void TextInputWanted(HWND hwnd, bool on) override;
  // SDL_SetClipboardText / SDL_GetClipboardText (the X11 CLIPBOARD selection).  Writes from
  // another thread are handed to the backend's thread; reads are served on it only.
  bool WriteClipboardText(const std::wstring& text) override;
  bool ReadClipboardText(std::wstring* text) override;

  bool ServesThread(DWORD threadId) const override { return threadId == m_thread; }
  void PumpEvents() override;
  void WaitEvents(std::optional<time_point> deadline) override;
  void WakeUp() override;

  // The SDL window of a top-level window (null when it has none), and the pixel shown at a
  // client point (0xAARRGGBB read back from the window surface), for tests.
  SDL_Window* NativeWindow(HWND hwnd) const;
  bool ReadShownPixel(HWND hwnd, int x, int y, std::uint32_t* argb);

 private:
  SdlBackend() = default;
  void Handle(const SDL_Event& e);
  void FlushPresents();
  HWND FromWindowId(std::uint32_t id) const;
  void RefreshScreen();
  // Wayland counts window sizes, positions and pointer coordinates in the compositor's units;
  // our windows are laid out in pixels, m_outputScale pixels to a unit (1 on X11).
  void ProbeOutputScale();
  int Units(int pixels) const { return PixelsToUnits(pixels, m_outputScale); }
  int Pixels(int units) const { return UnitsToPixels(units, m_outputScale); }

  DWORD m_thread = 0;
  bool m_wayland = false;
  bool m_highDpiSurfaces = false;  // Wayland: a high-DPI window's surface holds its pixels
  double m_outputScale = 1.0;
  std::uint32_t m_wakeEvent = 0;
  std::map<HWND, SDL_Window*> m_windows;
  std::map<HWND, RECT> m_dirty;
  std::map<int, SDL_Cursor*> m_cursors;
  bool m_syncing = false;  // applying a change that came from the desktop
  bool m_focusLost = false;
  std::atomic<int> m_pendingClipboardWrites{0};
  mutable std::mutex m_screenLock;
  ScreenInfo m_screen;
};

}  // namespace plat
