// What closing the main window does.  With "exit_mode" 1 the window hides and the program stays
// in the tray, but only while the desktop shows tray icons: without a tray host a hidden window
// could not be reached again, so closing ends the program instead.
#pragma once

#include "platform/os/TrayIcon.h"

enum class CloseAction { HideToTray, Exit };

CloseAction MainWindowCloseAction(int exitMode, bool trayHostAvailable);
// Reads "exit_mode" from the application's settings key and asks the icon for its host.
CloseAction MainWindowCloseAction(const plat::TrayIcon& tray);
