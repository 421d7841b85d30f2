// The pairing dialog and its worker: the receiver is put into pairing mode once, then watched
// for the link of a mouse.
#include "app/dialogs/DonglePairDlg.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "app/dialogs/PairingTexts.h"
#include "device/CommandFrame.h"
#include "platform/os/Language.h"
#include "platform/window/DeviceNotification.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStyles.h"
#include "tessel/controls/MButton.h"
#include "tessel/controls/MText.h"

using Tessel::CRect;

namespace {

constexpr int kHeadingFont = 20;
constexpr int kTextFont = 18;
constexpr int kButtonFont = 14;
constexpr int kTextWidth = 800;
constexpr int kLineHeight = 40;
constexpr unsigned kClicked = 2;
constexpr unsigned kWhite = 0xFFFFFFFFu;
constexpr std::uint8_t kLinkStateReport = 0xC0;
constexpr std::uint8_t kMouseOnline = 1;
// The receiver's command interface, as it shows in an interface path.
constexpr const wchar_t* kCommandInterfaceTag = L"MI_01";

// The link of a mouse: "C0 01" from the receiver, or the mouse's "came online" notification.
bool IsLinkReport(const PolledReport& report) {
  if (report.length < 7) return false;
  if (report.data[0] == kLinkStateReport) return report.data[1] == 1;
  return report.data[1] == cmd::kNotification && report.data[5] == kMouseOnline && report.data[6] == 1;
}

Tessel::MText* MakeText(Tessel::MDialog& dialog, unsigned id, CRect rect, int textId, int font) {
  auto* text = dynamic_cast<Tessel::MText*>(dialog.CreateControl(L"MText", id, rect));
  if (text == nullptr) return nullptr;
  const std::wstring title = plat::LanText(textId);
  text->SetTitle(title.c_str());
  text->SetFontWidth(font);
  text->SetAlignment(1, 4);
  text->SetTextColor(gfx::Color(kWhite));
  text->SetMultiLine(1);
  return text;
}

}  // namespace

DonglePairDlg::DonglePairDlg(DeviceManager& manager) : m_manager(manager) {}

DonglePairDlg::~DonglePairDlg() {
  m_worker.Stop();
}

void DonglePairDlg::QueueTask(int code) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_tasks.push_back(code);
  }
  m_worker.Wake();
}

bool DonglePairDlg::HasQueuedTask() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return !m_tasks.empty();
}

bool DonglePairDlg::IsSuccessShown() {
  Tessel::MControl* indicator = GetControl(kSuccessId);
  return indicator != nullptr && indicator->IsVisible() != 0;
}

// ---- the dialog's thread ----

int DonglePairDlg::OnInitDialog() {
  const int result = MDialog::OnInitDialog();
  m_hand_off.Open(GetSafeHwnd());
  m_notify = DeviceManager::RegisterForDeviceNotifications(GetSafeHwnd());
  QueueTask(kTaskStartPairing);
  if (m_start_worker) m_worker.Start(kWorkerIntervalMs, true);
  EnableWndDrag(0);
  return result;
}

void DonglePairDlg::InitUI(CRect client) {
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  const int cx = w / 2;
  // Lengths are given at 100 % and laid out at the dialog's scale.
  auto S = [this](int length) { return Scaled(length); };
  MakeText(*this, kHeadingId, CRect(cx - S(100), S(50), cx + S(100), S(80)), pairing_text::kHeading, kHeadingFont);
  if (auto* close = dynamic_cast<Tessel::MControlFont*>(
          CreateControl(L"CImageButton", kCloseId, CRect(w - S(43), S(15), w - S(13), S(45))))) {
    close->SetImage(L"sysbtn_close.png", 4);
    close->SetTooltip(plat::LanText(pairing_text::kCloseTip).c_str());
  }
  const int line = S(kLineHeight), half = S(kTextWidth) / 2;
  const int top = h / 2 - 2 * line;
  const int steps[] = {pairing_text::kStepPlugIn, pairing_text::kStepSwitchOn, pairing_text::kStepWait};
  for (int i = 0; i < 3; ++i) {
    MakeText(*this, kStep1Id + static_cast<unsigned>(i),
             CRect(cx - half, top + i * line, cx + half, top + (i + 1) * line), steps[i], kTextFont);
  }
  MakeText(*this, kStatusId, CRect(cx - half, top + 4 * line, cx + half, top + 6 * line), pairing_text::kPairing,
           kTextFont);
  const std::wstring paired = plat::LanText(pairing_text::kPaired);
  if (auto* button = dynamic_cast<Tessel::MButton*>(CreateControl(
          L"MButton", kSuccessId, CRect(cx - S(80), h - S(80), cx + S(80), h - S(50)), paired.c_str(), 0))) {
    button->SetImage(L"img_button.png", 4);
    button->SetFontWidth(kButtonFont);
    button->SetTitle(paired.c_str());
  }
}

long DonglePairDlg::OnMessage(unsigned id, unsigned code, unsigned, long) {
  if (code == kClicked && (id == kCloseId || id == kSuccessId)) Close();
  return 0;
}

// The worker is told to stop and the dialog closes at once: a pass in progress ends by itself
// (at most one command's reply wait), and no pause is added here.
void DonglePairDlg::Close() {
  m_worker.Stop();
  DoCancel();
}

long DonglePairDlg::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  if (m_hand_off.Handle(msg)) return 0;
  if (msg == plat::WM_DEVICECHANGE) {
    // A receiver that re-enumerates during pairing comes back on its command interface.
    const auto* header = reinterpret_cast<const plat::DEV_BROADCAST_HDR*>(lParam);
    if (wParam == plat::DBT_DEVICEARRIVAL && header != nullptr &&
        header->dbch_devicetype == plat::DBT_DEVTYP_DEVICEINTERFACE) {
      std::wstring path = reinterpret_cast<const plat::DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam)->dbcc_name;
      std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) { return std::towupper(c); });
      if (path.find(kCommandInterfaceTag) != std::wstring::npos) QueueTask(kTaskReceiverArrived);
    }
    return 0;
  }
  if (msg == plat::WM_DESTROY) {
    m_hand_off.Close();
    if (m_notify != nullptr) plat::UnregisterDeviceNotification(m_notify);
    m_notify = nullptr;
  }
  return MDialog::OnWindowMessage(msg, wParam, lParam);
}

// ---- the worker ----

void DonglePairDlg::WorkerPass() {
  int task = 0;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_tasks.empty()) {
      task = m_tasks.front();
      m_tasks.pop_front();
    }
  }
  switch (task) {
    case kTaskStartPairing:
      StartPairing();
      return;
    case kTaskReceiverArrived:
      plat::Sleep(kSettleMs);
      Reenumerate();
      if (m_commanded.load() && ReceiverLinked()) Succeed();
      return;
    case 0:
      Watch();
      return;
    default:
      return;  // unknown codes are dropped
  }
}

void DonglePairDlg::Reenumerate() {
  m_manager.ClearCommandChannel();
  m_manager.CloseAll();
  m_manager.EnumerateDevice();
  m_manager.SetOpened(true);
  m_manager.ClearCommandChannel();
}

bool DonglePairDlg::ReceiverOpen() const {
  std::vector<OpenDeviceInfo> open;
  m_manager.CollectOpenDevices(open);
  return std::any_of(open.begin(), open.end(), [](const OpenDeviceInfo& d) { return d.dev_mode != 0; });
}

bool DonglePairDlg::ReceiverLinked() const {
  std::vector<OpenDeviceInfo> open;
  m_manager.CollectOpenDevices(open);
  return std::any_of(open.begin(), open.end(),
                     [](const OpenDeviceInfo& d) { return d.dev_mode != 0 && d.mouse_reachable; });
}

bool DonglePairDlg::LinkStateUp() const {
  std::vector<OpenDeviceInfo> open;
  m_manager.CollectOpenDevices(open);
  return std::any_of(open.begin(), open.end(),
                     [](const OpenDeviceInfo& d) { return d.dev_mode != 0 && d.link_state == kLinkReachable; });
}

void DonglePairDlg::StartPairing() {
  plat::Sleep(kSettleMs);
  Reenumerate();
  if (!ReceiverOpen()) {
    // "Pair receiver" is on the main window whichever model is selected: with a wired model
    // selected, the receiver that is plugged in is the one meant.  The main window's refresh
    // after the dialog selects its model again.
    for (const OpenDeviceInfo& device : m_manager.AllOpenDevices()) {
      if (device.dev_mode != 0 && device.dev_type != 0) {
        m_manager.SetSelectedType(device.dev_type);
        break;
      }
    }
  }
  if (!ReceiverOpen()) {
    Fail(Outcome::NoReceiver, pairing_text::kNoReceiver);
    return;
  }
  // Whether the receiver answers the status read with its mouse reachable is known from the
  // enumeration only; a link reported while the command waits for its reply is applied to the
  // link state and not kept, so that is compared before and after.
  const bool linkedBefore = LinkStateUp();
  Report report = BuildPairingReport();
  if (!m_manager.SendReceiverCommand(std::span<unsigned char, kReportLength>(report.data(), report.size()), true)) {
    Fail(Outcome::NoAnswer, pairing_text::kNoAnswer);
    return;
  }
  m_deadline = plat::CurrentClock().Now() + std::chrono::milliseconds(kPairingTimeoutMs);
  m_commanded.store(true);
  if (!linkedBefore && LinkStateUp()) Succeed();
}

// Reads what the receiver sent since the last look: a link report is success; past the
// deadline without one, the search has failed.
void DonglePairDlg::Watch() {
  if (!m_commanded.load() || m_outcome.load() != Outcome::Waiting) return;
  std::vector<PolledReport> reports;
  m_manager.PollNotifications(reports);
  if (std::any_of(reports.begin(), reports.end(), IsLinkReport)) {
    Succeed();
    return;
  }
  if (plat::CurrentClock().Now() >= m_deadline) Fail(Outcome::TimedOut, pairing_text::kNoMouseFound);
}

void DonglePairDlg::Succeed() {
  m_outcome.store(Outcome::Paired);
  m_hand_off.Post([this] {
    if (auto* status = GetControl(kStatusId)) status->SetVisible(0);
    if (auto* indicator = GetControl(kSuccessId)) indicator->SetVisible(1);
  });
  plat::Sleep(kSettleMs);
}

void DonglePairDlg::Fail(Outcome outcome, int textId) {
  m_outcome.store(outcome);
  const std::wstring text = plat::LanText(textId);
  m_hand_off.Post([this, text] {
    if (auto* status = dynamic_cast<Tessel::MText*>(GetControl(kStatusId))) status->SetTitle(text.c_str());
  });
}

bool CreateDonglePairDialog(plat::HWND parent, DonglePairDlg& dialog) {
  dialog.LoadBKImage(L"bk_prompt.png");
  dialog.SetBackMode(Tessel::BACK_MODE_FRAME, 30);
  // Hidden until ShowModal shows it with its first frame; at its owner's scale, over its owner.
  if (dialog.CreateScaled(parent, L"DonglePairDlg", Tessel::kPopupStyle, plat::WS_EX_TOOLWINDOW,
                          CRect(0, 0, DonglePairDlg::kWidth, DonglePairDlg::kHeight)) == nullptr) {
    return false;
  }
  dialog.CenterOver(parent);
  return true;
}

unsigned RunDonglePairDialog(plat::HWND parent, DonglePairDlg& dialog) {
  if (!CreateDonglePairDialog(parent, dialog)) return static_cast<unsigned>(-1);
  const unsigned result = dialog.ShowModal(plat::SW_SHOWNORMAL);
  dialog.DestroyWindow();
  return result;
}
