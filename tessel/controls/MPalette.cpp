/*
 * Picks a colour in HSL. A hue/saturation field and a lightness bar are rendered into cached
 * bitmaps, and the current point and lightness are drawn over them as markers on every paint. A
 * left press in either area starts a drag that PickAt follows on each mouse move until the button
 * is released, updating m_hsl and sending NOTIFY_COLOR_PICKED each time. A new hue or saturation
 * rebuilds the bar, whose colours depend on both. A size change drops both bitmaps, so the next
 * paint rebuilds them at the new size.
 */
#include "tessel/controls/MPalette.h"

#include <algorithm>

#include "tessel/controls/BatteryGauge.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MPalette);

MPalette::MPalette(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, nullptr, visible, 1, 1) {
  // Makes GetSelectColor match the default HSL before any pick.
  m_selectColor = HslToRgb(m_hsl);
}

CRect MPalette::GetPaletteRect() const {
  // The field stops kRightStrip pixels short of the right edge, leaving room for the bar and its
  // arrow.
  return CRect(m_rect.left, m_rect.top, m_rect.right - kRightStrip, m_rect.top + m_paletteHeight);
}

CRect MPalette::GetBarRect() const {
  return CRect(m_rect.right - 11 - kBarWidth, m_rect.top, m_rect.right - 11, m_rect.top + m_paletteHeight);
}

void MPalette::SetSelectColor(COLORREF color) {
  // Keeps only the three colour bytes of the COLORREF.
  m_selectColor = color & 0xFFFFFF;
  m_hsl = RgbToHsl(m_selectColor);
  // Only the bar depends on the selection, so the field bitmap is kept.
  UpdateBarData();
}

int MPalette::SetThumbImage(const wchar_t* file) {
  std::unique_ptr<gfx::Image> image = LoadSkinImage(file);
  // A failed load keeps the previous thumb.
  if (!image) return 0;
  m_thumb = std::move(image);
  UpdateControl(0);
  return 1;
}

void MPalette::SetPalletHeight(int height) {
  height = std::max(height, 1);
  if (height == m_paletteHeight) return;
  m_paletteHeight = height;
  // Both bitmaps are sized by the palette height, so they are dropped before being rebuilt.
  m_field.reset();
  m_bar.reset();
  UpdatePaletteData();
}

void MPalette::BuildField() {
  const CRect field = GetPaletteRect();
  const int w = field.Width(), h = field.Height();
  m_field = MakeColorBitmap(w, h, [w, h](int x, int y) {
    // x from 0 to w-1 maps to hue 0 to 360, and y from top to bottom maps to saturation 200 to 0.
    // With w = 361, x = 180 gives hue 180. The size checks avoid dividing by zero for a 1-pixel
    // field.
    return HslToRgb(HslValue{w > 1 ? x * 360 / (w - 1) : 0, h > 1 ? 200 - y * 200 / (h - 1) : 200, 100});
  });
}

void MPalette::BuildBar() {
  const CRect bar = GetBarRect();
  const int h = bar.Height();
  const HslValue hsl = m_hsl;
  m_bar = MakeColorBitmap(bar.Width(), h, [hsl, h](int, int y) {
    // Every column has the same colour; with h = 151, row 75 gives lightness 200 - 75*200/150 =
    // 100.
    return HslToRgb(HslValue{hsl.hue, hsl.saturation, h > 1 ? 200 - y * 200 / (h - 1) : 100});
  });
}

void MPalette::UpdatePaletteData() {
  BuildField();
  UpdateBarData();
}

void MPalette::UpdateBarData() {
  BuildBar();
  SetUpdate(0, 0);
  UpdateControl(1);
}

void MPalette::SetControlRect(CRect rect) {
  MControlFont::SetControlRect(rect);
  m_field.reset();
  m_bar.reset();
  // The bitmaps are rebuilt lazily by the next DrawControl.
  SetUpdate(0, 0);
}

void MPalette::Picked() {
  // The colour is recomputed before the notification, so handlers read the new value.
  m_selectColor = HslToRgb(m_hsl);
  SendMessageW(NOTIFY_COLOR_PICKED, 0, 0);
}

void MPalette::PickAt(CPoint pt) {
  const CRect field = GetPaletteRect(), bar = GetBarRect();
  if (m_drag == kField) {
    // Clamped, so a drag outside the field keeps picking its edge values.
    const int x = std::clamp(static_cast<int>(pt.x - field.left), 0, std::max(field.Width() - 1, 0));
    const int y = std::clamp(static_cast<int>(pt.y - field.top), 0, std::max(field.Height() - 1, 0));
    m_hsl.hue = field.Width() > 1 ? x * 360 / (field.Width() - 1) : 0;
    m_hsl.saturation = field.Height() > 1 ? 200 - y * 200 / (field.Height() - 1) : 200;
    UpdateBarData();
  } else if (m_drag == kBar) {
    const int y = std::clamp(static_cast<int>(pt.y - bar.top), 0, std::max(bar.Height() - 1, 0));
    m_hsl.lightness = bar.Height() > 1 ? 200 - y * 200 / (bar.Height() - 1) : 100;
    // Only the arrow moves, so the bar bitmap is kept.
    UpdateControl(0);
  }
  // Sent on every move while dragging, even when the value did not change.
  Picked();
}

int MPalette::OnControlMouseMove(unsigned, CPoint pt) {
  if (m_drag != kNone) {
    PickAt(pt);
    return 1;
  }
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int MPalette::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  if (GetPaletteRect().PtInRect(pt)) {
    m_drag = kField;
  } else if (CRect bar = GetBarRect(); CRect(bar.left - 4, bar.top, m_rect.right, bar.bottom).PtInRect(pt)) {
    m_drag = kBar;
  } else {
    return 0;
  }
  // The press itself picks, before any move.
  PickAt(pt);
  return 1;
}

int MPalette::OnControlLButtonUp(unsigned, CPoint) {
  if (m_drag == kNone) return 0;
  m_drag = kNone;
  return 1;
}

void MPalette::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    // Built on the first paint after a change of size.
    if (!m_field) BuildField();
    if (!m_bar) BuildBar();
    PrepareMemDC(hdc, 1);
    if (GetMemDC() != nullptr) {
      gfx::Graphics g(GetMemDC());
      const CRect field = GetPaletteRect(), bar = GetBarRect();
      // The field starts at the control's left and top, so it goes at the memory DC's origin.
      if (m_field) g.DrawImage(m_field.get(), 0, 0, field.Width(), field.Height());
      if (m_bar) g.DrawImage(m_bar.get(), bar.left - m_rect.left, 0, bar.Width(), bar.Height());
    }
  }
  BlitSlot(hdc, 0);
  // The markers move without touching the cache.
  gfx::Graphics g(hdc);
  g.IntersectClip(gfx::Rect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height()));
  g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
  const CRect field = GetPaletteRect(), bar = GetBarRect();
  // This is the inverse of PickAt's mapping; with a field 361 wide, hue 180 puts px at field.left
  // + 180.
  const int px = field.left + (field.Width() > 1 ? m_hsl.hue * (field.Width() - 1) / 360 : 0);
  const int py = field.top + (field.Height() > 1 ? (200 - m_hsl.saturation) * (field.Height() - 1) / 200 : 0);
  if (m_thumb) {
    const int tw = static_cast<int>(m_thumb->GetWidth()), th = static_cast<int>(m_thumb->GetHeight());
    // The thumb is centred on the picked point.
    g.DrawImage(m_thumb.get(), px - tw / 2, py - th / 2, tw, th);
  } else {
    gfx::Pen black(gfx::Color(0xFF000000u), 3.0f), white(gfx::Color(0xFFFFFFFFu), 1.5f);
    g.DrawEllipse(&black, px - 5, py - 5, 10, 10);
    g.DrawEllipse(&white, px - 5, py - 5, 10, 10);
  }
  // The lightness arrow right of the bar.
  const float ly =
      static_cast<float>(bar.top + (bar.Height() > 1 ? (200 - m_hsl.lightness) * (bar.Height() - 1) / 200 : 0));
  // The arrow's tip sits 2 pixels right of the bar at height ly, and its base is 8 pixels further
  // right and 10 pixels high.
  const float ax = static_cast<float>(bar.right + 2);
  const gfx::PointF arrow[3] = {gfx::PointF(ax, ly), gfx::PointF(ax + 8, ly - 5), gfx::PointF(ax + 8, ly + 5)};
  gfx::SolidBrush white{gfx::Color(0xFFFFFFFFu)};
  g.FillPolygon(&white, arrow, 3);
}

}  // namespace Tessel
