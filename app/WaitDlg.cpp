#include "app/WaitDlg.h"

#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStyles.h"
#include "tessel/controls/CGifPicture.h"

using Tessel::CRect;

void WaitDlg::Close() {
  const plat::HWND hwnd = m_liveWindow.load(std::memory_order_acquire);
  if (hwnd != nullptr) plat::PostMessageW(hwnd, Tessel::WM_TESSEL_CLOSE, plat::IDOK, 0);
}

int WaitDlg::OnInitDialog() {
  const int result = MDialog::OnInitDialog();
  m_liveWindow.store(m_hWnd, std::memory_order_release);
  m_paintManager.SetBackColor(0x333333, 0x333333);
  SetWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
  SetMTimer(10);
  EnableWndDrag(1);
  return result;
}

void WaitDlg::InitUI(CRect /*client*/) {
  SetLayeredWindow(1);
  auto* gif = dynamic_cast<Tessel::CGifPicture*>(CreateControl(L"CGifPicture", kAnimationId, CRect(1, 1, 101, 101)));
  if (gif == nullptr) return;
  gif->SetImage(L"loading.gif", 1);
  gif->SetRunState(1, 0);
  gif->AddMTimer();
}

long WaitDlg::OnMessage(unsigned /*id*/, unsigned /*code*/, unsigned /*wParam*/, long /*lParam*/) {
  return 0;
}

void WaitDlg::OnDestroyMessage(plat::HWND hwnd) {
  m_liveWindow.store(nullptr, std::memory_order_release);
  MDialog::OnDestroyMessage(hwnd);
}

CRect WaitDialogRect(plat::HWND parent) {
  plat::RECT r{};
  if (parent != nullptr) plat::GetWindowRect(parent, &r);
  const int left = r.left + (r.right - r.left - WaitDlg::kSize) / 2;
  const int top = r.top + (r.bottom - r.top - WaitDlg::kSize) / 2;
  return CRect(left, top, left + WaitDlg::kSize, top + WaitDlg::kSize);
}

unsigned ShowWaitDialog(plat::HWND parent, WaitDlg& dialog) {
  if (dialog.Create(parent, L"WaitDlg", 0x96000000, plat::WS_EX_TOOLWINDOW, WaitDialogRect(parent)) == nullptr) {
    return static_cast<unsigned>(-1);
  }
  const unsigned result = dialog.ShowModal(5);
  dialog.DestroyWindow();
  return result;
}
