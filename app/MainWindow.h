// The main window step of the start-up: constructs the main window controller, creates its
// window (caption = the device name, 1280 x 780 times the desktop's scale when the process
// is not DPI aware, within the work area, centred) and runs it modally with the show
// command (SW_SHOWNORMAL, or SW_HIDE for an autorun start: then only the tray icon shows).
// Returns when the window has been destroyed or the loop got WM_QUIT.
#pragma once

void RunMainWindow(int showCommand);
