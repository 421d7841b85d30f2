/*
 * Shows a tooltip popup for an owner window. Create registers the class, makes a topmost popup
 * that takes no activation, and stores this object in the window's user data, which WindowProc
 * reads to route painting and the delay timer. RelayEvent turns the owner's mouse moves into
 * screen points and starts the delay timer; when it fires, ShowAt sizes the popup with Measure and
 * places it beside the pointer, and Paint draws the frame, background and wrapped text. Scaled and
 * Font apply the owner's scale, which is fixed at Create.
 */
#include "tessel/core/MTooltipWnd.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Gdi.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowTimer.h"
#include "tessel/core/Manager.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {
namespace {

constexpr const wchar_t* kClassName = L"TesselTooltip";
// The timer id only needs to be unique within the tooltip window.
constexpr plat::UINT_PTR kDelayTimer = 1;
constexpr int kPadX = 6;
constexpr int kPadY = 4;
constexpr int kOffsetX = 12;
constexpr int kOffsetY = 20;

// A class that already exists counts as success, so every tooltip can call this.
bool RegisterTooltipClass() {
  plat::WNDCLASSEXW cls;
  cls.lpfnWndProc = &MTooltipWnd::WindowProc;
  cls.hInstance = Manager::GetInstance();
  cls.lpszClassName = kClassName;
  if (plat::RegisterClassExW(&cls) != 0) return true;
  return plat::GetLastError() == plat::ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

MTooltipWnd::~MTooltipWnd() {
  Destroy();
  if (m_font != nullptr) gfx::DeleteObject(m_font);
}

// Example: at scale 1.5, kPadX 6 becomes 9; lround rounds halves away from zero.
int MTooltipWnd::Scaled(int length) const {
  return m_scale == 1.0f ? length : static_cast<int>(std::lround(static_cast<float>(length) * m_scale));
}

gfx::HFONT MTooltipWnd::Font() {
  // At scale 1.0 the stock font is used and never deleted; m_font is made only for other scales.
  if (m_scale == 1.0f) return gfx::GetStockFont(gfx::DEFAULT_GUI_FONT);
  if (m_font == nullptr) {
    gfx::LOGFONTW lf;
    gfx::GetObjectW(gfx::GetStockFont(gfx::DEFAULT_GUI_FONT), sizeof lf, &lf);
    // The height keeps its sign when scaled. Example: -11 at 1.5 gives -16.5, which lround makes
    // -17.
    lf.lfHeight = Scaled(lf.lfHeight);
    m_font = gfx::CreateFontIndirectW(&lf);
  }
  return m_font != nullptr ? m_font : gfx::GetStockFont(gfx::DEFAULT_GUI_FONT);
}

plat::SIZE MTooltipWnd::Measure() {
  gfx::HDC dc = gfx::CreateCompatibleDC(nullptr);
  gfx::HFONT old = gfx::SelectObject(dc, Font());
  const int padX = Scaled(kPadX), padY = Scaled(kPadY);
  // The text may be at most the maximum width minus both paddings wide; DT_CALCRECT with
  // DT_WORDBREAK sets bottom to the wrapped height. At scale 1 that is 244 pixels of text in a tip
  // at most 256 wide.
  plat::RECT r{0, 0, Scaled(kMaxTipWidth) - 2 * padX, 0};
  gfx::DrawTextW(dc, m_text.c_str(), -1, &r, gfx::DT_CALCRECT | gfx::DT_WORDBREAK | gfx::DT_NOPREFIX);
  gfx::SelectObject(dc, old);
  gfx::DeleteDC(dc);
  return plat::SIZE{r.right - r.left + 2 * padX, r.bottom - r.top + 2 * padY};
}

bool MTooltipWnd::Create(HWND owner) {
  // A second Create while the window is alive keeps the first owner and scale.
  if (m_hwnd != nullptr && plat::IsWindow(m_hwnd)) return true;
  if (!RegisterTooltipClass()) return false;
  m_owner = owner;
  m_scale = PaintManager::ScaleForOwner(owner);
  m_hwnd = plat::CreateWindowExW(
      plat::WS_EX_TOPMOST | plat::WS_EX_TOOLWINDOW | plat::WS_EX_NOACTIVATE | plat::WS_EX_TRANSPARENT, kClassName, L"",
      plat::WS_POPUP, 0, 0, 1, 1, owner, nullptr, Manager::GetInstance(), nullptr);
  if (m_hwnd == nullptr) return false;
  // The user data is set only after creation, so messages sent during CreateWindowExW go to
  // DefWindowProcW.
  plat::SetWindowLongPtrW(m_hwnd, plat::GWLP_USERDATA, reinterpret_cast<plat::LONG_PTR>(this));
  return true;
}

void MTooltipWnd::Destroy() {
  if (m_hwnd != nullptr && plat::IsWindow(m_hwnd)) {
    // Clearing the user data first means messages sent during destruction no longer reach this
    // object.
    plat::SetWindowLongPtrW(m_hwnd, plat::GWLP_USERDATA, 0);
    plat::DestroyWindow(m_hwnd);
  }
  m_hwnd = nullptr;
  m_waiting = false;
}

void MTooltipWnd::SetText(const CString& text) {
  if (text == m_text) return;
  m_text = text;
  if (m_text.empty()) {
    Hide();
    return;
  }
  // A tip already on screen is measured and placed again for its new text at the last pointer
  // point.
  if (IsShowing()) ShowAt(m_lastScreen);
}

bool MTooltipWnd::IsShowing() const {
  return m_hwnd != nullptr && plat::IsWindowVisible(m_hwnd);
}

void MTooltipWnd::Hide() {
  if (m_hwnd == nullptr || !plat::IsWindow(m_hwnd)) return;
  plat::KillTimer(m_hwnd, kDelayTimer);
  m_waiting = false;
  plat::ShowWindow(m_hwnd, plat::SW_HIDE);
}

void MTooltipWnd::RelayEvent(const plat::MSG& msg) {
  if (m_hwnd == nullptr || !plat::IsWindow(m_hwnd)) return;
  if (msg.message != plat::WM_MOUSEMOVE) {
    // A press or the wheel ends the tip until the pointer rests again.
    Hide();
    return;
  }
  plat::POINT screen = plat::MakePoint(msg.lParam);
  if (msg.hwnd != nullptr) plat::ClientToScreen(msg.hwnd, &screen);
  // A move to the same point while showing or waiting is ignored. Any other move while waiting
  // resets the delay, because SetTimer with the same id restarts it.
  if (screen == m_lastScreen && (IsShowing() || m_waiting)) return;
  m_lastScreen = screen;
  if (!IsActive()) return;
  // A visible tip follows the pointer with no new delay.
  if (IsShowing()) {
    ShowAt(screen);
    return;
  }
  m_waiting = true;
  plat::SetTimer(m_hwnd, kDelayTimer, kInitialDelayMs, nullptr);
}

void MTooltipWnd::ShowAt(plat::POINT screen) {
  if (m_hwnd == nullptr || m_text.empty()) return;
  const plat::SIZE size = Measure();
  // Each call sets the size measured for the current text and raises the tip to topmost again
  // while showing it.
  plat::SetWindowPos(m_hwnd, plat::HWND_TOPMOST, screen.x + Scaled(kOffsetX), screen.y + Scaled(kOffsetY), size.cx,
                     size.cy, plat::SWP_NOACTIVATE | plat::SWP_SHOWWINDOW);
  plat::InvalidateRect(m_hwnd, nullptr, 0);
}

void MTooltipWnd::Paint() {
  plat::PAINTSTRUCT ps;
  gfx::HDC dc = plat::BeginPaint(m_hwnd, &ps);
  if (dc == nullptr) return;
  plat::RECT client{};
  plat::GetClientRect(m_hwnd, &client);
  // Filling the whole client with grey and then the inset rectangle with the background leaves a
  // one-pixel frame.
  gfx::HBRUSH frame = gfx::CreateSolidBrush(0x808080);
  gfx::FillRect(dc, &client, frame);
  gfx::DeleteObject(frame);
  plat::RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  gfx::HBRUSH back = gfx::CreateSolidBrush(kBackColor);
  gfx::FillRect(dc, &inner, back);
  gfx::DeleteObject(back);
  gfx::SetBkMode(dc, gfx::TRANSPARENT);
  gfx::SetTextColor(dc, 0x202020);
  gfx::HFONT old = gfx::SelectObject(dc, Font());
  const int padX = Scaled(kPadX), padY = Scaled(kPadY);
  plat::RECT text{padX, padY, client.right - padX, client.bottom - padY};
  gfx::DrawTextW(dc, m_text.c_str(), -1, &text, gfx::DT_WORDBREAK | gfx::DT_NOPREFIX);
  gfx::SelectObject(dc, old);
  plat::EndPaint(m_hwnd, &ps);
}

plat::LRESULT MTooltipWnd::WindowProc(HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  auto* self = reinterpret_cast<MTooltipWnd*>(plat::GetWindowLongPtrW(hwnd, plat::GWLP_USERDATA));
  if (self != nullptr) {
    switch (msg) {
      case plat::WM_PAINT:
        self->Paint();
        return 0;
      case plat::WM_ERASEBKGND:
        return 1;
      case plat::WM_TIMER:
        // The timer is killed on its first tick, so it fires only once per rest.
        if (wParam == kDelayTimer) {
          plat::KillTimer(hwnd, kDelayTimer);
          self->m_waiting = false;
          if (self->IsActive()) self->ShowAt(self->m_lastScreen);
          return 0;
        }
        break;
      case plat::WM_NCDESTROY:
        // Clearing m_hwnd here covers a window destroyed by someone else, for example together
        // with its owner.
        self->m_hwnd = nullptr;
        break;
      default:
        break;
    }
  }
  return plat::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace Tessel
