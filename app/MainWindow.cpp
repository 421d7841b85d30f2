#include "app/MainWindow.h"

#include "app/DeviceMainDlg.h"
#include "app/ProgramDialogs.h"
#include "app/UpdateSwitches.h"
#include "platform/window/DesktopScale.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/Manager.h"

void RunMainWindow(int showCommand) {
  DeviceMainDlg::Parts parts;
  parts.softwareUpdate = BuiltWithUpdateServer();
  parts.debugServer = BuiltWithDebugServer();
  parts.updateServer = UpdateServerOverride();
  DeviceMainDlg dialog(std::move(parts), ProgramDialogHooks());
  const std::wstring title = Tessel::Manager::GetDeviceName();
  // Created hidden and shown once its pages are built: the window appears with its first frame
  // instead of standing blank while it is set up.  Enlarged by the desktop's scale when the
  // process is not DPI aware, within the work area.
  constexpr unsigned long kHiddenStyle = DeviceMainDlg::kWindowStyle & ~static_cast<unsigned long>(plat::WS_VISIBLE);
  const plat::RECT first = plat::ScaledFirstWindowRect(plat::RECT{0, 0, kLayoutWidth, kLayoutHeight});
  if (dialog.Create(nullptr, title.c_str(), kHiddenStyle, 0,
                    Tessel::CRect(first.left, first.top, first.right, first.bottom)) == nullptr) {
    return;
  }
  dialog.CenterWindow();
  dialog.ShowModal(showCommand);
}
