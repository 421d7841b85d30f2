// Where the backends hand in the user's input (on the UI thread): pointer moves, buttons,
// the wheel, keys, text, composition and the desktop's focus changes.  The router applies
// capture, enabling, activation on click, double clicks, hover and leave tracking, the caption
// move and key states, and queues the messages.  Screen coordinates throughout; over names the
// top-level window the desktop says the pointer is in (null: found from the window positions).
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/window/Geometry.h"
#include "platform/window/Messages.h"

namespace plat {

enum class MouseButton { Left, Right, Middle };

void RouteMouseMove(POINT screen, HWND over = nullptr);
void RouteMouseButton(MouseButton button, bool down, POINT screen, HWND over = nullptr);
// delta: multiples of WHEEL_DELTA (120) per notch, positive away from the user.
void RouteMouseWheel(int delta, POINT screen, HWND over = nullptr);
// The pointer left every window of the program.
void RoutePointerLeft();
// vk: the Windows virtual key (VK_SHIFT, not VK_LSHIFT); ch: the character the key types
// (TranslateMessage posts it as WM_CHAR), 0 for none.
void RouteKey(UINT vk, bool down, UINT scanCode, bool extended, DWORD ch);
// Committed text: WM_CHAR per UTF-16 unit to the focus window.
void RouteText(const std::wstring& text);
// Text being composed by the input method; empty ends the composition.
void RouteComposition(const std::wstring& text, int cursor);
// The desktop gave the focus to one of our top-level windows, or to another program (null).
void RouteDesktopFocus(HWND topLevel);

// The character a key types on a US layout with the given modifiers: letters, digits, space,
// Backspace, Tab, Enter, Escape and Ctrl+letter (1..26); 0 for others.
DWORD DefaultCharForKey(UINT vk, bool shift, bool ctrl, bool capsLock);

}  // namespace plat
