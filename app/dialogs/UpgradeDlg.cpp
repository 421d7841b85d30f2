/*
 * Runs the flashing tool once on a worker thread and mirrors its output into a text line and a
 * progress bar. OnInitDialog opens the hand-off on the window, queues the single tool task and
 * starts the worker. RunTool then turns each parser event into ShowText or ShowProgress. Those
 * calls record the value under m_lock and post a closure that changes the control on the dialog's
 * thread. When the tool ends, the worker keeps the last text readable for a while and posts a
 * close with IDOK whatever happened. Callers learn the outcome from Result.
 */
#include "app/dialogs/UpgradeDlg.h"

#include "app/dialogs/FirmwareTexts.h"
#include "platform/os/Clock.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStyles.h"
#include "tessel/controls/MProgress.h"
#include "tessel/controls/MText.h"

using Tessel::CRect;

namespace {
constexpr int kFontWidth = 16;
}  // namespace

UpgradeDlg::UpgradeDlg(std::wstring tool, std::vector<std::wstring> arguments,
                       std::vector<std::pair<std::string, std::string>> environment)
    : m_tool(std::move(tool)), m_arguments(std::move(arguments)), m_environment(std::move(environment)) {}

UpgradeDlg::~UpgradeDlg() {
  // Stopping in the destructor body waits for the worker, so RunTool is not using m_hand_off,
  // m_lock or the recorded vectors while they are being destroyed.
  m_worker.Stop();
}

FlashToolResult UpgradeDlg::Result() const {
  // The worker writes m_result under the same lock. Callers therefore get a copy taken while
  // nothing else touches it.
  std::lock_guard<std::mutex> hold(m_lock);
  return m_result;
}

std::vector<int> UpgradeDlg::ProgressShown() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_progress_shown;
}

std::vector<std::wstring> UpgradeDlg::TextsShown() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_texts_shown;
}

// ---- the dialog's thread ----

int UpgradeDlg::OnInitDialog() {
  const int result = MDialog::OnInitDialog();
  // The hand-off gets its window before the worker starts, so the first posts from RunTool already
  // have a target.
  m_hand_off.Open(GetSafeHwnd());
  SetWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
  // The task is queued before Start. The first Run therefore finds it, and every later Run finds
  // the queue empty and returns at once.
  m_worker.Queue(kToolTask);
  m_worker.Start(kWorkerIntervalMs, false);
  return result;
}

void UpgradeDlg::InitUI(CRect client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // The text line above the bar, so neither hides the other.  Lengths at 100 %, laid out at the
  // dialog's scale.
  const int margin = Scaled(30);
  if (auto* text = dynamic_cast<Tessel::MText*>(
          CreateControl(L"MText", kTextId, CRect(margin, Scaled(10), width - margin, Scaled(52))))) {
    text->SetFontWidth(kFontWidth);
    text->SetAlignment(1, 4);
    text->SetTextColor(gfx::Color(0xFFFFFFFFu));
  }
  if (auto* bar = dynamic_cast<Tessel::MProgress*>(CreateControl(
          L"MProgress", kProgressId, CRect(margin, height - Scaled(38), width - margin, height - Scaled(22))))) {
    bar->SetMaxProgress(100);
    // The bar stays hidden until RunTool's first step, ShowProgressBar, makes it visible from the
    // worker.
    bar->SetVisible(0);
  }
}

long UpgradeDlg::OnMessage(unsigned, unsigned, unsigned, long) {
  return 0;
}

long UpgradeDlg::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  // Messages the hand-off claims end here. On WM_DESTROY the hand-off is closed and the message
  // still goes on to the base class.
  if (m_hand_off.Handle(msg)) return 0;
  if (msg == plat::WM_DESTROY) m_hand_off.Close();
  return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void UpgradeDlg::ShowText(const std::wstring& text) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // The text is recorded before it is posted, so TextsShown lists it even if the window never
    // runs the closure.
    m_texts_shown.push_back(text);
  }
  // The lambda copies text because the caller's string may be gone by the time the dialog's thread
  // runs it.
  m_hand_off.Post([this, text] {
    if (auto* control = dynamic_cast<Tessel::MText*>(GetControl(kTextId))) control->SetTitle(text.c_str());
  });
}

void UpgradeDlg::ShowProgress(int percent) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_progress_shown.push_back(percent);
  }
  m_hand_off.Post([this, percent] {
    if (auto* bar = dynamic_cast<Tessel::MProgress*>(GetControl(kProgressId))) bar->SetProgress(percent);
  });
}

void UpgradeDlg::ShowProgressBar() {
  m_hand_off.Post([this] {
    if (auto* bar = GetControl(kProgressId)) bar->SetVisible(1);
  });
}

// ---- the worker ----

void UpgradeDlg::Worker::Queue(int task) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_tasks.push_back(task);
}

void UpgradeDlg::Worker::Run() {
  int task = 0;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_tasks.empty()) return;
    task = m_tasks.front();
    m_tasks.pop_front();
  }
  // Task numbers other than kToolTask are popped and ignored.
  if (task == kToolTask) m_dialog.RunTool();
}

void UpgradeDlg::RunTool() {
  ShowProgressBar();
  ShowText(plat::LanText(firmware_text::kUpgrading));
  FlashToolSession session;
  const FlashToolResult result =
      session.Run(m_tool, m_arguments, m_environment, [this](const FlashOutputParser::Event& event) {
        switch (event.kind) {
          case FlashOutputParser::Event::Kind::Progress:
            ShowProgress(event.percent);
            break;
          case FlashOutputParser::Event::Kind::Text:
          case FlashOutputParser::Event::Kind::NoDevice:
            ShowText(event.text);
            break;
          case FlashOutputParser::Event::Kind::Done:
            // Done events change nothing. The outcome is taken from the FlashToolResult once Run
            // has returned.
            break;  // decided when the tool has ended
        }
      });
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_result = result;
  }
  // There are three endings. A tool that never started shows the error text with its number, for
  // example "<error text> 5". A success forces the bar to 100 and shows the finished text for
  // kDoneShownMs. Any other end leaves the tool's last text, adding the timeout text when timedOut
  // is set. Each sleep happens on the worker, so the window keeps painting meanwhile.
  if (!result.started) {
    ShowText(plat::FormatW(L"%s %ld", plat::LanText(firmware_text::kToolError).c_str(),
                           static_cast<long>(result.errorNumber)));
    plat::Sleep(kFailureShownMs);
  } else if (result.succeeded) {
    ShowProgress(100);
    ShowText(plat::LanText(firmware_text::kUpgradeFinished));
    plat::Sleep(kDoneShownMs);
  } else {
    // The tool's last words stay on the text line; the caller says that it failed.
    if (result.timedOut) ShowText(plat::LanText(firmware_text::kToolTimedOut));
    plat::Sleep(kFailureShownMs);
  }
  // The close is posted with IDOK in every case, so the modal result does not tell success from
  // failure.
  m_hand_off.PostToWindow(Tessel::WM_TESSEL_CLOSE, plat::IDOK, 0);
}

unsigned RunUpgradeDialog(plat::HWND parent, UpgradeDlg& dialog) {
  dialog.LoadBKImage(L"bk_prompt.png");
  dialog.SetBackMode(Tessel::BACK_MODE_FRAME, 30);
  // Hidden until ShowModal shows it with its first frame; at its owner's scale, over its owner.
  if (dialog.CreateScaled(parent, L"UpgradeDlg", Tessel::kPopupStyle, plat::WS_EX_TOOLWINDOW,
                          CRect(0, 0, UpgradeDlg::kWidth, UpgradeDlg::kHeight)) == nullptr) {
    return static_cast<unsigned>(-1);
  }
  dialog.CenterOver(parent);
  const unsigned result = dialog.ShowModal(plat::SW_SHOWNORMAL);
  // ShowModal only returns after the close. DestroyWindow then releases the window, which lets the
  // same UpgradeDlg object be destroyed afterwards.
  dialog.DestroyWindow();
  return result;
}
