/*
 * Runs a tip popup window that paints a border, a fill or picture and three text lines itself. The
 * texts and anchor point are stored by SetAirBladderMsg, and the window is moved there, but it is
 * not shown from here; AutoFit widens it, CloseWindow or the hide timer hides it. Fonts are
 * created on first use and released in the destructor.
 */
#include "tessel/controls/CKeyboardTips.h"

#include <algorithm>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiObject.h"
#include "platform/window/Paint.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"

namespace Tessel {
namespace {

constexpr COLORREF kBorder = 0x505050;
constexpr COLORREF kFill = 0x141414;
constexpr COLORREF kTitleColor = 0xE6E6E6;
constexpr COLORREF kTextColor = 0xFFFFFF;
constexpr unsigned kLineFormat = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_END_ELLIPSIS | gfx::DT_NOPREFIX;

}  // namespace

CKeyboardTips::CKeyboardTips() = default;

// The window is destroyed before the fonts it may still paint with are deleted.
CKeyboardTips::~CKeyboardTips() {
  DestroyWindow();
  if (m_titleFont != nullptr) gfx::DeleteObject(m_titleFont);
  if (m_textFont != nullptr) gfx::DeleteObject(m_textFont);
}

HWND CKeyboardTips::CreateTips(HWND owner) {
  return Create(owner, L"CKeyboardTips", plat::WS_POPUP, plat::WS_EX_TOOLWINDOW | plat::WS_EX_TOPMOST,
                CRect(0, 0, kWidth, kHeight));
}

gfx::HFONT CKeyboardTips::TitleFont() {
  if (m_titleFont == nullptr) {
    // The font is made once and reused by Paint and AutoFit.
    m_titleFont = gfx::CreateFontW(-14, 0, 0, 0, gfx::FW_BOLD, 0, 0, 0, gfx::DEFAULT_CHARSET, 0, 0, 0, 0,
                                   Manager::GetFontName().c_str());
  }
  return m_titleFont;
}

gfx::HFONT CKeyboardTips::TextFont() {
  if (m_textFont == nullptr) {
    m_textFont =
        gfx::CreateFontW(-12, 0, 0, 0, 400, 0, 0, 0, gfx::DEFAULT_CHARSET, 0, 0, 0, 0, Manager::GetFontName().c_str());
  }
  return m_textFont;
}

int CKeyboardTips::SetAirBladderMsg(const wchar_t* title, const wchar_t* line1, const wchar_t* line2, plat::POINT at) {
  const CString t = title != nullptr ? title : L"", a = line1 != nullptr ? line1 : L"",
                b = line2 != nullptr ? line2 : L"";
  // m_placed makes the first call always store its values, even when they match the defaults.
  if (m_placed && t == m_title && a == m_line1 && b == m_line2 && at.x == m_at.x && at.y == m_at.y) return 1;
  m_title = t;
  m_line1 = a;
  m_line2 = b;
  m_at = at;
  m_placed = true;
  // With an empty title the texts are stored but the window keeps its place; at (500,300) it moves
  // to (405,200).
  if (!m_title.empty() && m_hWnd != nullptr) {
    MoveWindow(at.x - kWidth / 2, at.y - kHeight, kWidth, kHeight, 1);
    plat::InvalidateRect(m_hWnd, nullptr, 0);
  }
  return 1;
}

int CKeyboardTips::LoadBKImage(const wchar_t* file) {
  if (file == nullptr || *file == 0) return 0;
  gfx::Image* image = MRender::LoadImageFromFile(SkinFilePath(file));
  // On failure the previous picture stays.
  if (image == nullptr) return 0;
  m_bkImage.reset(image);
  if (m_hWnd != nullptr) plat::InvalidateRect(m_hWnd, nullptr, 0);
  return 1;
}

void CKeyboardTips::SetBackMode(int mode) {
  m_backMode = mode;
  if (m_hWnd != nullptr) plat::InvalidateRect(m_hWnd, nullptr, 0);
}

void CKeyboardTips::CloseWindow() {
  if (m_hWnd == nullptr) return;
  // Stopping the timer first keeps it from hiding the window again later.
  KillTimer(kHideTimer);
  ShowWindow(plat::SW_HIDE);
}

void CKeyboardTips::AutoFit() {
  if (m_hWnd == nullptr) return;
  gfx::HDC dc = plat::GetDC(m_hWnd);
  if (dc == nullptr) return;
  int width = kWidth;
  const struct {
    const CString* text;
    gfx::HFONT font;
  } lines[] = {{&m_title, TitleFont()}, {&m_line1, TextFont()}, {&m_line2, TextFont()}};
  for (const auto& line : lines) {
    if (line.text->empty()) continue;
    CRect r(0, 0, 0, 0);
    gfx::HFONT old = gfx::SelectObject(dc, line.font);
    gfx::DrawTextW(dc, line.text->c_str(), -1, r, gfx::DT_SINGLELINE | gfx::DT_CALCRECT | gfx::DT_NOPREFIX);
    // The old font must be selected back before the device context is released.
    gfx::SelectObject(dc, old);
    // Each line is measured in its own font, with 10 pixels of margin on both sides as in Paint; a
    // 240-pixel title gives a width of 260.
    width = std::max(width, r.Width() + 20);
  }
  plat::ReleaseDC(m_hWnd, dc);
  // Only the width changes: the height stays 100, and the window is centred over the stored point.
  MoveWindow(m_at.x - width / 2, m_at.y - kHeight, width, kHeight, 1);
}

void CKeyboardTips::Paint() {
  plat::PAINTSTRUCT ps;
  gfx::HDC dc = plat::BeginPaint(m_hWnd, &ps);
  if (dc == nullptr) return;
  ++m_paints;
  CRect client;
  GetClientRect(client);
  const int w = client.Width(), h = client.Height();
  MRender::FillSolidRect(dc, 0, 0, w, h, kBorder);
  MRender::FillSolidRect(dc, 1, 1, w - 2, h - 2, kFill);
  // The picture covers the fill but not the one-pixel border.
  if (m_backMode == 1 && m_bkImage) {
    gfx::Graphics g(dc);
    g.DrawImage(m_bkImage.get(), gfx::Rect(1, 1, w - 2, h - 2));
  }
  // The title row is centred; the two lines below are left-aligned, and overlong text ends in an
  // ellipsis.
  CRect title(10, 10, w - 10, 33);
  MRender::DrawTextW(dc, title, m_title.c_str(), kTitleColor, TitleFont(), kLineFormat | gfx::DT_CENTER);
  CRect line1(10, 39, w - 10, 59);
  MRender::DrawTextW(dc, line1, m_line1.c_str(), kTextColor, TextFont(), kLineFormat);
  CRect line2(10, 67, w - 10, 87);
  MRender::DrawTextW(dc, line2, m_line2.c_str(), kTextColor, TextFont(), kLineFormat);
  plat::EndPaint(m_hWnd, &ps);
}

long CKeyboardTips::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  switch (msg) {
    case plat::WM_PAINT:
      Paint();
      return 0;
    case plat::WM_ERASEBKGND:
      // Erasing is skipped because Paint covers the whole client area, which avoids flicker.
      return 1;
    case plat::WM_TIMER:
      // Other timers go to MWindow.
      if (wParam == kHideTimer) {
        CloseWindow();
        return 0;
      }
      break;
    default:
      break;
  }
  return MWindow::OnWindowMessage(msg, wParam, lParam);
}

}  // namespace Tessel
