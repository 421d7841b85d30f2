// The download dialog's controls and its end.
#include "app/dialogs/DownloadDlg.h"

#include <algorithm>

#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStyles.h"
#include "tessel/controls/MProgress.h"
#include "tessel/controls/MText.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/Notifications.h"

using Tessel::CRect;

namespace {
constexpr int kFontWidth = 16;
// The modal result rides in the close message's wParam and comes back out of ShowModal, so
// RunDownloadDialog's caller sees 1 or 2.
constexpr unsigned kResultReady = 1;
constexpr unsigned kResultFailed = 2;
}  // namespace

DownloadDlg::DownloadDlg(std::wstring text, std::function<void()> onCancel)
    : m_text(std::move(text)), m_on_cancel(std::move(onCancel)) {}

void DownloadDlg::InitUI(CRect client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (auto* text = dynamic_cast<Tessel::MText*>(CreateControl(L"MText", kTextId, CRect(30, 10, width - 30, 52)))) {
    text->SetFontWidth(kFontWidth);
    text->SetAlignment(1, 4);
    text->SetTextColor(gfx::Color(0xFFFFFFFFu));
    text->SetTitle(m_text.c_str());
  }
  if (auto* bar = dynamic_cast<Tessel::MProgress*>(
          CreateControl(L"MProgress", kProgressId, CRect(30, height - 38, width - 30, height - 22)))) {
    bar->SetMaxProgress(100);
  }
  if (auto* close = dynamic_cast<Tessel::MControlFont*>(
          CreateControl(L"CImageButton", kCloseId, CRect(width - 34, 6, width - 6, 34)))) {
    close->SetImage(L"sysbtn_close.png", 4);
  }
}

// Clamped first, then kept only if strictly above the last shown value: 150 shows as 100, and a 40
// after 40 or 55 is dropped, so each entry in m_progress_shown is a new maximum.
void DownloadDlg::SetProgress(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (!m_progress_shown.empty() && percent <= m_progress_shown.back()) return;
  m_progress_shown.push_back(percent);
  if (auto* bar = dynamic_cast<Tessel::MProgress*>(GetControl(kProgressId))) bar->SetProgress(percent);
}

// Only the first call counts: a later Finish, or the close button after the end, changes neither
// the result nor the posted message.
void DownloadDlg::Finish(bool ready) {
  if (m_finished) return;
  m_finished = true;
  // With no window yet, nothing is posted, yet the flag stays set, so a later Finish cannot close
  // the dialog either.
  if (GetSafeHwnd() != nullptr) {
    plat::PostMessageW(GetSafeHwnd(), Tessel::WM_TESSEL_CLOSE, ready ? kResultReady : kResultFailed, 0);
  }
}

long DownloadDlg::OnMessage(unsigned id, unsigned code, unsigned, long) {
  if (id == kCloseId && code == Tessel::NOTIFY_CLICKED) {
    // The cancel callback runs only while the download is still going; Finish then closes with the
    // failed result.
    if (!m_finished && m_on_cancel) m_on_cancel();
    Finish(false);
    return 1;
  }
  return 0;
}

unsigned RunDownloadDialog(plat::HWND parent, DownloadDlg& dialog) {
  plat::RECT r{};
  if (parent != nullptr) plat::GetWindowRect(parent, &r);
  // Centres on the parent's rectangle, e.g. a parent 1000 wide at x 0 gives left (1000 - 600) / 2
  // = 200; with no parent the rectangle stays all zero.
  const int left = r.left + (r.right - r.left - DownloadDlg::kWidth) / 2;
  const int top = r.top + (r.bottom - r.top - DownloadDlg::kHeight) / 2;
  dialog.LoadBKImage(L"bk_prompt.png");
  dialog.SetBackMode(Tessel::BACK_MODE_FRAME, 30);
  if (dialog.Create(parent, L"DownloadDlg", 0x96000000, plat::WS_EX_TOOLWINDOW,
                    CRect(left, top, left + DownloadDlg::kWidth, top + DownloadDlg::kHeight)) == nullptr) {
    return static_cast<unsigned>(-1);
  }
  const unsigned result = dialog.ShowModal(plat::SW_SHOWNORMAL);
  // The window is destroyed here once the modal run returns, while the dialog object itself stays
  // with the caller.
  dialog.DestroyWindow();
  return result;
}
