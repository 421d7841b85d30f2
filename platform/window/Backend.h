// The seam between the window layer and what shows the windows.  Two backends: "headless"
// (windows only in memory, input injected by tests) and "sdl" (SDL2 windows on X11 or
// Wayland).  InitWindowBackend picks one from TESSEL_BACKEND=headless|sdl, or sdl when DISPLAY
// or WAYLAND_DISPLAY is set and headless otherwise, and installs the screen query.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/Types.h"
#include "platform/window/Geometry.h"
#include "platform/window/Messages.h"
#include "platform/window/Screen.h"

namespace plat {

class WindowBackend {
 public:
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~WindowBackend() = default;
  virtual const char* Name() const = 0;
  virtual bool SupportsPerPixelAlpha() const = 0;
  virtual ScreenInfo Screen() const = 0;
  virtual RECT WorkArea() const = 0;

  // Hooks of the window layer, called on the window's thread with no lock of the layer held.
  virtual void WindowCreated(HWND /*hwnd*/) {}
  virtual void WindowDestroyed(HWND /*hwnd*/) {}
  // A top-level window was shown or hidden.
  virtual void WindowShown(HWND /*hwnd*/, bool /*visible*/, bool /*activate*/) {}
  // A top-level window's rectangle (screen coordinates) changed.
  virtual void WindowMoved(HWND /*hwnd*/, const RECT& /*rect*/) {}
  virtual void WindowMinimized(HWND /*hwnd*/, bool /*minimized*/) {}
  virtual void WindowRaised(HWND /*hwnd*/) {}
  // The layer activated a top-level window on its own (not after a focus event of the
  // desktop): take the input focus.
  virtual void WindowActivated(HWND /*hwnd*/) {}
  virtual void WindowTitleChanged(HWND /*hwnd*/) {}
  virtual void WindowOpacityChanged(HWND /*hwnd*/, BYTE /*alpha*/) {}
  // Pixels of a top-level window changed (dirty in its client coordinates).
  virtual void WindowContentChanged(HWND /*topLevel*/, const RECT& /*dirty*/) {}
  virtual void CaptureChanged(HWND /*capture*/) {}
  virtual void CursorChanged(int /*idcNumber*/) {}
  virtual void CursorMoved(POINT /*screen*/) {}
  virtual void TextInputArea(HWND /*hwnd*/, const RECT& /*screenRect*/) {}
  // Text input and the input method are wanted (a window of ours took them) or no longer.
  virtual void TextInputWanted(HWND /*hwnd*/, bool /*on*/) {}
  // The desktop's clipboard, shared with other programs.  Write: false when the backend has
  // none; Read: false when it has none or cannot read it from the calling thread.
  virtual bool WriteClipboardText(const std::wstring& /*text*/) { return false; }
  virtual bool ReadClipboardText(std::wstring* /*text*/) { return false; }

  // The event loop of the thread the backend runs on.  ServesThread: that thread waits in
  // WaitEvents instead of on its queue's condition.  PumpEvents turns pending native events
  // into input of the layer; WaitEvents blocks until a native event, WakeUp or the deadline
  // (given on the system clock).
  virtual bool ServesThread(DWORD /*threadId*/) const { return false; }
  virtual void PumpEvents() {}
  virtual void WaitEvents(std::optional<time_point> /*deadline*/) {}
  virtual void WakeUp() {}
};

enum class BackendKind { Headless, Sdl };

// The kind TESSEL_BACKEND and the display variables ask for; error set for an unknown value.
std::optional<BackendKind> ChooseBackendKind(std::string* error);
// Starts the backend (on the thread that will run the UI) and installs the screen query.
// False with a reason ("no display: ...") when it cannot start.
bool InitWindowBackend(std::string* error);
bool InitWindowBackend(BackendKind kind, std::string* error);
// Destroys every remaining window and stops the backend.
void ShutdownWindowBackend();
// The running backend, or null before InitWindowBackend.
WindowBackend* CurrentBackend();
// Installs a backend object (the backends do this; tests may install their own).
void InstallBackend(WindowBackend* backend);

}  // namespace plat
