/*
 * Decides whether closing the main window hides it to the tray or ends the program, from the
 * exit_mode setting and the tray host.
 */
#include "app/CloseAction.h"

#include "app/AppSettingNames.h"

#include "platform/os/AppRegistry.h"

CloseAction MainWindowCloseAction(int exitMode, bool trayHostAvailable) {
  return exitMode == 1 && trayHostAvailable ? CloseAction::HideToTray : CloseAction::Exit;
}

CloseAction MainWindowCloseAction(const plat::TrayIcon& tray) {
  return MainWindowCloseAction(plat::ReadAppRegInt(app_setting::kExitMode), tray.IsHostAvailable());
}
