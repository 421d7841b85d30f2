/*
 * Lays m_colors out as a grid of rounded cells, wrapping by how many columns fit the width, and
 * tracks one selection by colour and index. A press and release on the same cell selects it and
 * sends NOTIFY_COLOR_PICKED; SetSelectColor selects without notifying. Rendering goes into a
 * one-slot cache: the skin background, the cells, and a marker on the selection (the thumb image,
 * or a ring without one). When at least 20 pixels remain below the grid, the colour is also drawn
 * as #RRGGBB.
 */
#include "tessel/controls/CColorPalette.h"

#include <algorithm>

#include "platform/os/Format.h"
#include "tessel/controls/BatteryGauge.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CColorPalette);

namespace {

// Two rows of eight: the spectrum at full strength, then lighter tones with white and grey.
const std::vector<COLORREF> kPresets = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x8000FF,
                                        0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFFFFFF, 0x808080};

}  // namespace

CColorPalette::CColorPalette(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_colors(kPresets) {
  // Scrolling is off, and GetCellRect applies no scroll offset.
  m_enableScroll = 0;
}

int CColorPalette::Columns() const {
  // There is at least one column, even on a control narrower than one cell.
  return std::max((m_rect.Width() - kGap) / (kCell + kGap), 1);
}

CRect CColorPalette::GetCellRect(int index) const {
  // DrawControl relies on this empty rect for -1 or an out-of-range index to skip the marker when
  // nothing is selected.
  if (index < 0 || index >= static_cast<int>(m_colors.size())) return CRect();
  const int col = index % Columns(), row = index / Columns();
  // Cells use the same coordinates as m_rect, not coordinates relative to it.
  const int x = m_rect.left + kGap + col * (kCell + kGap), y = m_rect.top + kGap + row * (kCell + kGap);
  return CRect(x, y, x + kCell, y + kCell);
}

int CColorPalette::HitCell(CPoint pt) const {
  for (int i = 0; i < static_cast<int>(m_colors.size()); ++i) {
    if (GetCellRect(i).PtInRect(pt)) return i;
  }
  return -1;
}

void CColorPalette::SetSelectColor(COLORREF color) {
  m_selectColor = color & 0xFFFFFF;
  const auto it = std::find(m_colors.begin(), m_colors.end(), m_selectColor);
  // With duplicate colours the first cell wins. An unlisted colour stays in m_selectColor for the
  // hex text but leaves no cell marked.
  m_selectIndex = it == m_colors.end() ? -1 : static_cast<int>(it - m_colors.begin());
  UpdateControlEx(1);
}

int CColorPalette::SetSelItemColor(int index) {
  if (index < 0 || index >= static_cast<int>(m_colors.size())) return 0;
  m_selectIndex = index;
  m_selectColor = m_colors[static_cast<std::size_t>(index)];
  UpdateControlEx(1);
  SendMessageW(NOTIFY_COLOR_PICKED, 0, 0);
  return 1;
}

void CColorPalette::SetColors(const std::vector<COLORREF>& colors) {
  m_colors.clear();
  for (COLORREF c : colors) m_colors.push_back(c & 0xFFFFFF);
  // Matching the current colour again places the selection in the new list.
  SetSelectColor(m_selectColor);
}

int CColorPalette::SetThumbImage(const wchar_t* file) {
  std::unique_ptr<gfx::Image> image = LoadSkinImage(file);
  // A file that cannot be read keeps the previous thumb.
  if (!image) return 0;
  m_thumb = std::move(image);
  UpdateControlEx(1);
  return 1;
}

void CColorPalette::UpdateControlEx(int markOverlaps) {
  SetUpdate(0, 0);
  UpdateControl(markOverlaps);
}

void CColorPalette::SetTextColor(gfx::Color color) {
  MPanel::SetTextColor(color);
  UpdateControlEx(1);
}

void CColorPalette::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  // Layout depends on the width, so the cache goes stale, but no redraw is requested here.
  SetUpdate(0, 0);
}

int CColorPalette::OnControlSetCursor(unsigned flags, CPoint pt) {
  SetCursorEx(HitCell(pt) >= 0 ? L"hand" : L"arrow");
  return MPanel::OnControlSetCursor(flags, pt);
}

int CColorPalette::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  m_pressed = HitCell(pt);
  // A press on a gap is still consumed, with m_pressed set to -1 so that its release picks
  // nothing.
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int CColorPalette::OnControlLButtonUp(unsigned, CPoint pt) {
  const int pressed = m_pressed;
  m_pressed = -1;
  // A pick is a press and a release on the same cell.
  if (pressed < 0 || HitCell(pt) != pressed) return 0;
  // A press on cell 3 released on cell 4 does nothing; released on cell 3, it picks cell 3 and
  // notifies.
  SetSelItemColor(pressed);
  return 1;
}

int CColorPalette::OnControlLButtonDblClk(unsigned flags, CPoint pt) {
  // The second press of a double click counts as a press, so its release can pick too.
  return OnControlLButtonDown(flags, pt);
}

void CColorPalette::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      gfx::Graphics g(mem);
      g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
      // The translation maps m_rect's coordinates onto the cache, which starts at 0, 0.
      g.TranslateTransform(static_cast<gfx::REAL>(-m_rect.left), static_cast<gfx::REAL>(-m_rect.top));
      if (m_image != nullptr) MRender::DrawImageFrame(g, m_image, m_rect, 0, 0, m_frameWidth, m_frameHeight, 6);
      int bottom = m_rect.top;
      for (int i = 0; i < static_cast<int>(m_colors.size()); ++i) {
        const CRect r = GetCellRect(i);
        MRender::DrawRoundRectange(g, r.left, r.top, r.Width(), r.Height(), 4,
                                   gfx::Color::FromCOLORREF(m_colors[static_cast<std::size_t>(i)]), 1.0f,
                                   gfx::Color(0x60FFFFFFu));
        // bottom ends at the grid's lowest edge, which is where the hex text goes.
        bottom = std::max(bottom, static_cast<int>(r.bottom));
      }
      if (const CRect sel = GetCellRect(m_selectIndex); !sel.IsRectEmpty()) {
        if (m_thumb) {
          const int tw = static_cast<int>(m_thumb->GetWidth()), th = static_cast<int>(m_thumb->GetHeight());
          g.DrawImage(m_thumb.get(), sel.left + (sel.Width() - tw) / 2, sel.top + (sel.Height() - th) / 2, tw, th);
        } else {
          gfx::Pen ring(Manager::GetSelectColor(), 2.0f);
          // The ring lies 3 pixels outside the cell, drawn with a 2-pixel pen in the manager's
          // select colour.
          g.DrawRectangle(&ring, sel.left - 3, sel.top - 3, sel.Width() + 6, sel.Height() + 6);
        }
      }
      if (m_rect.bottom - bottom >= 20) {
        // COLORREF's low byte is red, so the text reads #RRGGBB.
        const CString hex = plat::FormatW(L"#%02X%02X%02X", m_selectColor & 0xFF, m_selectColor >> 8 & 0xFF,
                                          m_selectColor >> 16 & 0xFF);
        const gfx::Font font = GetFont();
        gfx::SolidBrush brush(m_textColor);
        g.DrawString(hex.c_str(), -1, &font,
                     gfx::RectF(static_cast<gfx::REAL>(m_rect.left + kGap), static_cast<gfx::REAL>(bottom + 4),
                                static_cast<gfx::REAL>(m_rect.Width() - 2 * kGap), 20.0f),
                     nullptr, &brush);
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
