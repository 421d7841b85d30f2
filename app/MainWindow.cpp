#include "app/MainWindow.h"

#include "tessel/core/Manager.h"

#if __has_include("app/DeviceMainDlg.h")
#include "app/DeviceMainDlg.h"

void RunMainWindow(int showCommand) {
  DeviceMainDlg dialog;
  const Tessel::CString caption = Tessel::Manager::GetDeviceName();
  dialog.Create(nullptr, caption.c_str(), 0x96000000, 0, Tessel::CRect(0, 0, 1280, 780));
  dialog.CenterWindow();
  dialog.ShowModal(showCommand);
}
#else
#include <cstdio>

// The main window controller is not part of this build yet.
void RunMainWindow(int /*showCommand*/) {
  std::fputs("orvek-driver: the main window is not built yet.\n", stderr);
}
#endif
