/*
 * Draws a push button that tints itself up to the download progress and shows the percentage after
 * its title while the progress is between 1 and 99 %. At 0 or 100 it draws as a plain button with
 * its icon.
 */
#include "tessel/controls/DownloadButton.h"

#include <algorithm>

#include "platform/os/Format.h"
#include "tessel/controls/UpgradeButton.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(DownloadButton);

DownloadButton::DownloadButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void DownloadButton::SetDownloadProcess(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == m_percent) return;
  m_percent = percent;
  SetUpdate(0, 0);
  UpdateControl(1);
}

void DownloadButton::DrawState(HDC& dc, int state, int slotX) {
  const bool running = m_percent > 0 && m_percent < 100;
  if (!running) {
    MButton::DrawState(dc, state, slotX);
    DrawButtonIcon(dc, *this, state, slotX);
    return;
  }
  // The frame and the progress, then the title with the percentage.
  const CString title = m_title;
  // The base draws the frame with an empty title, so the title is drawn only once, with the
  // percentage, over the tint.
  m_title.clear();
  MButton::DrawState(dc, state, slotX);
  m_title = title;
  const int w = m_rect.Width(), h = m_rect.Height();
  const gfx::Color accent = Manager::GetSelectColor();
  // Example: a button 104 wide at 50 % is filled 50 pixels wide, starting two pixels in from the
  // slot's left edge, at half alpha.
  CRect fill(slotX + 2, 2, slotX + 2 + (w - 4) * m_percent / 100, h - 2);
  MRender::DrawColor(dc, fill, gfx::Color(0x80, accent.GetR(), accent.GetG(), accent.GetB()).GetValue());
  DrawButtonIcon(dc, *this, state, slotX);
  // The stored title carries the percentage only for DrawTitle and is restored right after.
  m_title = title + plat::FormatW(L" %d%%", m_percent);
  CRect text = TitleRect(slotX);
  if (state % 4 == kPressed) text.OffsetRect(1, 1);
  DrawTitle(dc, text, state % 4 == kDisabled ? gfx::Color(kDisabledTextColor) : m_textColor);
  m_title = title;
}

}  // namespace Tessel
