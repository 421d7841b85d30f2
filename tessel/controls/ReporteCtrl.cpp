/*
 * Shows a horizontal row of cards, one per item, each with a coloured left bar and a text, and
 * reports presses and releases on them. Card i sits at x = 11 + 130 * i in unscaled units.
 * DrawControl paints under a scale transform and stores each card's rect, which HitTest reuses
 * after dividing the mouse point by the same scale. The item vector is guarded by a recursive
 * mutex, while hover and selection are atomics; changes go through Redraw, which marks the cached
 * drawing stale and repaints.
 */
#include "tessel/controls/ReporteCtrl.h"

#include <cmath>

#include "tessel/controls/ListRows.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(ReporteCtrl);

namespace {

constexpr gfx::ARGB kCardFill = 0xFF231C14;
constexpr int kFirstX = 11;
// Example: card 2 starts at 11 + 260 = 271, and its hit rect covers 270 ... 380, leaving a 20-unit
// gap before card 3 at 400.
constexpr int kPitch = 130;

// A rectangle whose two left corners are rounded.
void FillLeftRounded(gfx::Graphics& g, int x, int y, int w, int h, int radius, gfx::Color color) {
  gfx::GraphicsPath path;
  const auto fx = static_cast<gfx::REAL>(x), fy = static_cast<gfx::REAL>(y);
  const auto fw = static_cast<gfx::REAL>(w), fh = static_cast<gfx::REAL>(h), d = static_cast<gfx::REAL>(radius * 2);
  // Bottom-left arc, then top-left arc; the path joins the arc's end to the right edge, and
  // CloseFigure adds the bottom edge back to the start.
  path.AddArc(fx, fy + fh - d, d, d, 90, 90);
  path.AddArc(fx, fy, d, d, 180, 90);
  path.AddLine(fx + fw, fy, fx + fw, fy + fh);
  path.CloseFigure();
  gfx::SolidBrush brush(color);
  g.FillPath(&brush, &path);
}

}  // namespace

ReporteCtrl::ReporteCtrl(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_accent(Manager::GetSelectColor()) {
  m_enableScroll = 0;
}

void ReporteCtrl::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

int ReporteCtrl::AddItem(CString text, int keyValue, int colour) {
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    Item item;
    item.text = std::move(text);
    item.keyValue = keyValue;
    item.color = static_cast<COLORREF>(colour);
    m_items.push_back(std::move(item));
    index = static_cast<int>(m_items.size()) - 1;
  }
  Redraw();
  return index;
}

int ReporteCtrl::DeleteAllItems() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.clear();
  }
  // Cleared so that no leftover index highlights a card added later.
  m_hover = -1;
  m_selected = -1;
  Redraw();
  return 1;
}

int ReporteCtrl::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(m_items.size());
}

void ReporteCtrl::SetSelectItem(int index) {
  // An index that matches no card simply highlights nothing.
  m_selected = index;
  Redraw();
}

void ReporteCtrl::SetSelectItemValue(int keyValue) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].keyValue == keyValue) {
        m_selected = static_cast<int>(i);
        break;
      }
    }
  }
  Redraw();
}

int ReporteCtrl::GetItemKeyValue(int index) {
  return ListRows::ValueAt(m_itemsLock, m_items, index, &Item::keyValue, 0);
}

CString ReporteCtrl::GetItemKeyName(int index) {
  return ListRows::ValueAt(m_itemsLock, m_items, index, &Item::text, L"");
}

void ReporteCtrl::SetItemText(int index, CString text) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    Item& item = m_items[static_cast<std::size_t>(index)];
    // Unchanged text returns without a redraw.
    if (item.text == text) return;
    item.text = std::move(text);
  }
  Redraw();
}

void ReporteCtrl::SetScaleValue(float scale) {
  // Zero or negative scales fall back to 1.
  m_scaleValue = scale > 0 ? scale : 1.0f;
  Redraw();
}

int ReporteCtrl::HitTest(CPoint pt) {
  if (!m_rect.PtInRect(pt)) return -1;
  // The cards are measured at 100 %.
  const float s = DrawScale();
  // Example: scale 1.5, left 100 and x 400 give local x 200, which is inside card 1's rect 140 ...
  // 250.
  const CPoint local(static_cast<int>((pt.x - m_rect.left) / s), static_cast<int>((pt.y - m_rect.top) / s));
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    CRect card = m_items[i].card;
    // A card not yet drawn has an empty rect, so the same layout as DrawControl is computed here.
    if (card.IsRectEmpty()) {
      const int x = kFirstX + kPitch * static_cast<int>(i);
      card = CRect(x - 1, 0, x + 109, static_cast<int>(m_rect.Height() / s));
    }
    if (card.PtInRect(local)) return static_cast<int>(i);
  }
  return -1;
}

int ReporteCtrl::OnControlMouseMove(unsigned, CPoint pt) {
  const int hover = HitTest(pt);
  // Repaints only when the hovered card changes; the move is claimed only over a card.
  if (hover != m_hover) {
    m_hover = hover;
    Redraw();
  }
  return hover >= 0 ? 1 : 0;
}

int ReporteCtrl::OnControlLButtonDown(unsigned, CPoint pt) {
  const int item = HitTest(pt);
  if (item < 0) return 0;
  m_selected = item;
  Redraw();
  // Selection and repaint happen before the owner hears of the press, so GetSelectItem already
  // reports it.
  SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(item), 0);
  return 1;
}

int ReporteCtrl::OnControlLButtonUp(unsigned, CPoint pt) {
  // The release is reported for the card under the pointer, which need not be the one pressed.
  const int item = HitTest(pt);
  if (item < 0) return 0;
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(item), 0);
  return 1;
}

void ReporteCtrl::DrawControl(HDC& hdc, CRect) {
  // Drawn at 100 % under the window's scale.
  const float s = DrawScale();
  // Height in unscaled units: 60 window pixels at scale 1.5 give 40.
  const int height = static_cast<int>(std::lround(m_rect.Height() / s));
  if (m_rect.Width() <= 0 || height <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    gfx::Graphics g(mem);
    g.ScaleTransform(s, s);
    g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(m_textHint);
    gfx::StringFormat format(gfx::StringFormatFlagsNoWrap | gfx::StringFormatFlagsMeasureTrailingSpaces);
    format.SetAlignment(gfx::StringAlignmentNear);
    format.SetLineAlignment(gfx::StringAlignmentCenter);
    const gfx::Font font(m_fontName.c_str(), static_cast<gfx::REAL>(m_fontSize), m_fontStyle, gfx::UnitPixel);
    gfx::SolidBrush textBrush(m_textColor);
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      Item& item = m_items[i];
      const int index = static_cast<int>(i);
      const int x = kFirstX + kPitch * index;
      // Stored for HitTest while the lock is still held.
      item.card = CRect(x - 1, 0, x + 109, height);
      // Card body 108 wide from y 1, a colour bar 20 wide over its left end, and the text from x +
      // 29 across 80 units, on one line and centred vertically.
      MRender::DrawRoundRectange(g, x, 1, 108, height - 2, 10, gfx::Color(kCardFill));
      FillLeftRounded(g, x, 1, 20, height - 2, 10, gfx::Color::FromCOLORREF(item.color, 255));
      g.DrawString(item.text.c_str(), -1, &font,
                   gfx::RectF(static_cast<gfx::REAL>(x + 29), 0, 80, static_cast<gfx::REAL>(height)), &format,
                   &textBrush);
      // Hover and selection share the same 2-pixel accent outline.
      if (index == m_hover || index == m_selected) {
        gfx::Pen pen(m_accent, 2.0f);
        gfx::GraphicsPath path;
        MRender::AddRoundRectPath(path, static_cast<gfx::REAL>(x), 1, 108, static_cast<gfx::REAL>(height - 2), 10);
        g.DrawPath(&pen, &path);
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
