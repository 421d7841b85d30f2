// Cursors: the system cursors by their IDC_ names.  SetCursor shows one at once (the backend
// maps it to its own cursor shapes); a window class's cursor is set on WM_SETCURSOR's default.
#pragma once

#include <cstdint>

#include "platform/Types.h"
#include "platform/window/Window.h"

namespace plat {

inline const wchar_t* MAKEINTRESOURCEW(std::uintptr_t id) { return reinterpret_cast<const wchar_t*>(id); }
inline bool IS_INTRESOURCE(const wchar_t* p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

inline const wchar_t* const IDC_ARROW = MAKEINTRESOURCEW(32512);
inline const wchar_t* const IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline const wchar_t* const IDC_WAIT = MAKEINTRESOURCEW(32514);
inline const wchar_t* const IDC_CROSS = MAKEINTRESOURCEW(32515);
inline const wchar_t* const IDC_UPARROW = MAKEINTRESOURCEW(32516);
inline const wchar_t* const IDC_SIZENWSE = MAKEINTRESOURCEW(32642);
inline const wchar_t* const IDC_SIZENESW = MAKEINTRESOURCEW(32643);
inline const wchar_t* const IDC_SIZEWE = MAKEINTRESOURCEW(32644);
inline const wchar_t* const IDC_SIZENS = MAKEINTRESOURCEW(32645);
inline const wchar_t* const IDC_SIZEALL = MAKEINTRESOURCEW(32646);
inline const wchar_t* const IDC_NO = MAKEINTRESOURCEW(32648);
inline const wchar_t* const IDC_HAND = MAKEINTRESOURCEW(32649);
inline const wchar_t* const IDC_APPSTARTING = MAKEINTRESOURCEW(32650);
inline const wchar_t* const IDC_HELP = MAKEINTRESOURCEW(32651);

// The shared handle of a system cursor (instance null); null for a name that is not one.
HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* name);
inline HCURSOR LoadCursor(HINSTANCE i, const wchar_t* n) { return LoadCursorW(i, n); }
// Returns the previous cursor.  Null hides nothing and keeps the backend's current shape.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The IDC_ number of a cursor handle (32512 for IDC_ARROW), 0 for null.
int CursorId(HCURSOR cursor);

}  // namespace plat
