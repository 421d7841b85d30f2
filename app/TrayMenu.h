// The tray icon's context menu: one skinned item at the mouse pointer, run until the user picks
// it or dismisses the menu.
#pragma once

#include <string>

#include "platform/window/Messages.h"

// Shows the menu owned by `owner` and returns `id` when its item was clicked, 0 when the menu
// closed otherwise (a click elsewhere, the activation moving away).  A quit request that
// arrives meanwhile ends the menu and is left in the queue for the caller's loop.
unsigned RunTrayMenu(plat::HWND owner, unsigned id, const std::wstring& text);
