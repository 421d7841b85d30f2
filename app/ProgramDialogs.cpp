/*
 * Builds the main window's Hooks for the skinned message box, the wait dialog, the tray menu and
 * the pairing dialog; each dialog object lives only for the lambda call that shows it.
 */
#include "app/ProgramDialogs.h"

#include "app/CUIMessageBox.h"
#include "app/TrayMenu.h"
#include "app/WaitDlg.h"
#include "app/dialogs/DonglePairDlg.h"

DeviceMainDlg::Hooks ProgramDialogHooks() {
  DeviceMainDlg::Hooks hooks;
  hooks.messageBox = [](plat::HWND owner, const std::wstring& title, const std::wstring& text, int style) {
    return ShowMessageBox(owner, title, text, style);
  };
  hooks.runWaitDialog = [](plat::HWND owner) {
    WaitDlg wait;
    ShowWaitDialog(owner, wait);
  };
  hooks.trayMenu = RunTrayMenu;
  hooks.runPairingDialog = [](plat::HWND owner) {
    DonglePairDlg pairing(DeviceManager::Instance());
    RunDonglePairDialog(owner, pairing);
  };
  return hooks;
}
