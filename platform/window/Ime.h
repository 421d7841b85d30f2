// Input method composition, for the edit controls.  The backend reports the text being
// composed: WM_IME_STARTCOMPOSITION, then WM_IME_COMPOSITION (lParam GCS_COMPSTR |
// GCS_CURSORPOS) for each change, WM_IME_ENDCOMPOSITION; the committed text then arrives as
// WM_CHAR, one per UTF-16 unit.  ImmGetCompositionStringW reads the text being composed.
//
// Text input itself (the desktop's typed characters and its input method) is on only while a
// window asks for it: an edit window calls BeginTextInput when it takes the keyboard focus and
// EndTextInput when it loses it, so keys pressed over other windows open no input method.  On
// the SDL backend characters other than Backspace, Tab, Enter, Escape and Ctrl+letter then
// reach other windows as key messages only (no WM_CHAR).
#pragma once

#include "platform/Types.h"
#include "platform/window/Geometry.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace plat {

struct InputContext;
using HIMC = InputContext*;

constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_RESULTSTR = 0x0800;
constexpr DWORD CFS_DEFAULT = 0x0000;
constexpr DWORD CFS_RECT = 0x0001;
constexpr DWORD CFS_POINT = 0x0002;

struct COMPOSITIONFORM {
  DWORD dwStyle = 0;
  POINT ptCurrentPos;
  RECT rcArea;
};

HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// GCS_COMPSTR: the text being composed (UTF-16); GCS_CURSORPOS: the cursor position in it,
// in UTF-16 units (returned as the value).  Returns the size in bytes (UTF-16) and copies when bufferBytes allows;
// with bufferBytes 0 only the size is returned.
LONG_PTR ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);
// Places the candidate window of the input method near the given point of the window.
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);

// Turns text input on for the window (it replaces any window that had it), or off when that
// window still has it; a composition in progress is abandoned.  A destroyed window gives it up.
void BeginTextInput(HWND hwnd);
void EndTextInput(HWND hwnd);
// The window text input is on for, or null.
HWND GetTextInputWindow();

}  // namespace plat
