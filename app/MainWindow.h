// The main window step of the start-up: builds the main window and runs it until it is
// destroyed.
#pragma once

// showCommand: SW_SHOWNORMAL, or SW_HIDE for a start in the notification area.
void RunMainWindow(int showCommand);
