/*
 * Runs the busy indicator as a modal, topmost, layered window centred on its owner, holding one
 * animated picture. ShowWaitDialog creates, positions, runs and then destroys the window.
 * OnInitDialog publishes the window handle in an atomic and OnDestroyMessage clears it again.
 * Close, called from another thread, posts its close message only while a handle is published.
 */
#include "app/WaitDlg.h"

#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStyles.h"
#include "tessel/controls/CGifPicture.h"

using Tessel::CRect;

void WaitDlg::Close() {
  // Posting, rather than closing directly, leaves the window work to the dialog's own thread; with
  // no handle published nothing happens.
  const plat::HWND hwnd = m_liveWindow.load(std::memory_order_acquire);
  if (hwnd != nullptr) plat::PostMessageW(hwnd, Tessel::WM_TESSEL_CLOSE, plat::IDOK, 0);
}

int WaitDlg::OnInitDialog() {
  const int result = MDialog::OnInitDialog();
  // The handle is published only after the base initialisation has run, so Close never posts to a
  // window that is still being set up.
  m_liveWindow.store(m_hWnd, std::memory_order_release);
  m_paintManager.SetBackColor(0x333333, 0x333333);
  SetWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
  SetMTimer(10);
  EnableWndDrag(1);
  return result;
}

void WaitDlg::InitUI(CRect /*client*/) {
  SetLayeredWindow(1);
  const int edge = Scaled(1), size = Scaled(kSize - 2);
  auto* gif = dynamic_cast<Tessel::CGifPicture*>(
      CreateControl(L"CGifPicture", kAnimationId, CRect(edge, edge, edge + size, edge + size)));
  // If the picture control cannot be created, the window still runs, without animation.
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

// Integer division centres the square. A parent 1000 wide at left 0 with size 102 gives left 449.
// With no parent the rectangle stays zero, so left and top are -51.
CRect WaitDialogRect(plat::HWND parent, int size) {
  plat::RECT r{};
  if (parent != nullptr) plat::GetWindowRect(parent, &r);
  const int left = r.left + (r.right - r.left - size) / 2;
  const int top = r.top + (r.bottom - r.top - size) / 2;
  return CRect(left, top, left + size, top + size);
}

unsigned ShowWaitDialog(plat::HWND parent, WaitDlg& dialog) {
  // Hidden until ShowModal shows it with its first frame; at its owner's scale, over its owner.
  if (dialog.CreateScaled(parent, L"WaitDlg", Tessel::kPopupStyle, plat::WS_EX_TOOLWINDOW,
                          CRect(0, 0, WaitDlg::kSize, WaitDlg::kSize)) == nullptr) {
    return static_cast<unsigned>(-1);
  }
  CRect own;
  dialog.GetWindowRect(own);
  // The measured width is the scaled size, so the centring uses the real window size rather than
  // kSize.
  const CRect at = WaitDialogRect(parent, own.Width());
  dialog.SetWindowPos(nullptr, at.left, at.top, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
  const unsigned result = dialog.ShowModal(5);
  // The window is destroyed after the modal run, which clears the published handle.
  dialog.DestroyWindow();
  return result;
}
