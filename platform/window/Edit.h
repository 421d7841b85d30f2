// The system window class "Edit": a native text field that draws itself (text, selection,
// caret, the input method's composition) and edits its text from the keyboard, the mouse, the
// clipboard and the input method.  The window layer registers it before any other class, so
// GetClassInfoExW(nullptr, L"Edit", ...) hands out its procedure for superclasses.
//
// Text is kept as wide characters; limits and positions count characters.  Multi-line text
// breaks lines at "\r\n" (what Enter inserts), "\n" or "\r".
//
// Styles: ES_LEFT, ES_CENTER, ES_RIGHT; ES_MULTILINE (wraps at the width unless ES_AUTOHSCROLL,
// scrolls vertically to keep the caret in view); ES_NUMBER (typed and pasted text must be
// digits); ES_PASSWORD (shows the password character, no cut or copy); ES_READONLY (no
// changes by the user); ES_NOHIDESEL.  A single-line field always scrolls horizontally to keep
// the caret in view (with or without ES_AUTOHSCROLL) and shows its line centred vertically.
//
// Notifications go to the parent as WM_COMMAND with MAKEWPARAM(id, code) and the edit's
// handle in lParam: EN_SETFOCUS, EN_KILLFOCUS; EN_UPDATE then EN_CHANGE after each change of
// the text (WM_SETTEXT of a single-line field included, as on Windows; a refused key sends
// none); EN_MAXTEXT when the limit cut or refused input.  Before painting the parent is asked
// for colours with WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC while read-only or disabled): wParam the
// DC, lParam the edit; the parent sets the text colour on the DC and returns the background
// brush (0 keeps the defaults: black on white, grey while read-only or disabled).
//
// The caret blinks by the window timer EDIT_CARET_TIMER while the field has the keyboard focus,
// which is also when text input and the input method are on (BeginTextInput).
#pragma once

#include "platform/Types.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace plat {

constexpr const wchar_t* WC_EDITW = L"Edit";

// Styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// Messages.
constexpr UINT EM_GETSEL = 0x00B0;   // (DWORD* start, DWORD* end) -> MAKELRESULT(start, end)
constexpr UINT EM_SETSEL = 0x00B1;   // (anchor, caret); anchor -1 = no selection; caret -1 = end
constexpr UINT EM_GETRECT = 0x00B2;  // lParam RECT*: the text area
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;   // line (-1 = the caret's) -> its first character, -1 past the end
constexpr UINT EM_LINELENGTH = 0x00C1;  // character index (-1 = the caret's) -> length of its line
constexpr UINT EM_REPLACESEL = 0x00C2;  // (canUndo, const wchar_t*); cut to the limit
constexpr UINT EM_LIMITTEXT = 0x00C5;   // characters; 0 = no practical limit
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;     // character index (-1 = the caret's) -> line
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;  // 0 shows the text (and clears ES_PASSWORD)
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_SETMARGINS = 0x00D3;  // (EC_* flags, MAKELONG(left, right))
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;   // index -> MAKELRESULT(x, y) of its top-left corner; -1 past the last
constexpr UINT EM_CHARFROMPOS = 0x00D7;   // MAKELPARAM(x, y) -> MAKELRESULT(index, line)
constexpr UINT EM_SETCUEBANNER = 0x1501;  // (show while focused, const wchar_t*): shown while empty
constexpr UINT EM_GETCUEBANNER = 0x1502;  // (wchar_t* buffer, characters)
constexpr UINT WM_UNDO = 0x0304;

constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
constexpr WPARAM EC_USEFONTINFO = 0xFFFF;

// Notification codes (HIWORD of WM_COMMAND's wParam).
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// The caret's blink timer on the edit window, and its half period.
constexpr UINT_PTR EDIT_CARET_TIMER = 6553;
constexpr UINT EDIT_CARET_BLINK_MS = 530;
// Without EM_LIMITTEXT a field takes this many characters.
constexpr int EDIT_DEFAULT_LIMIT = 32767;

// The class's window procedure.
LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace plat
