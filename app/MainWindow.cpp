#include "app/MainWindow.h"

#include "app/DeviceMainDlg.h"
#include "app/ProgramDialogs.h"
#include "tessel/core/Manager.h"

void RunMainWindow(int showCommand) {
  DeviceMainDlg dialog(DeviceMainDlg::Parts{}, ProgramDialogHooks());
  const std::wstring title = Tessel::Manager::GetDeviceName();
  if (dialog.Create(nullptr, title.c_str(), DeviceMainDlg::kWindowStyle, 0,
                    Tessel::CRect(0, 0, kLayoutWidth, kLayoutHeight)) == nullptr) {
    return;
  }
  dialog.CenterWindow();
  dialog.ShowModal(showCommand);
}
