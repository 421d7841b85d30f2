// Activation and keyboard focus.  One window of the program is active at a time (null while
// another program has the focus); activating sends WM_NCACTIVATE and WM_ACTIVATE to the
// window that loses and to the one that gains the activation, and WM_ACTIVATEAPP to the
// program's top-level windows when the program as a whole gains or loses it.  The default of
// WM_ACTIVATE gives the keyboard focus to the activated window (WM_KILLFOCUS, WM_SETFOCUS).
#pragma once

#include "platform/Types.h"
#include "platform/window/Messages.h"

namespace plat {

// Activates the window's top-level window, raises it and asks the desktop for the input focus.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// To the top of the z-order (activating a top-level window).
BOOL BringWindowToTop(HWND hwnd);
// Returns the previous focus window.  Focusing a window of an inactive top-level window
// activates that one first.  A null hwnd removes the focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// Kept for the calling code's sake: every window of the program may take the foreground, and
// the focus is process-wide, so there is nothing to allow or attach.
constexpr DWORD ASFW_ANY = static_cast<DWORD>(-1);
BOOL AllowSetForegroundWindow(DWORD processId);
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach);

}  // namespace plat
