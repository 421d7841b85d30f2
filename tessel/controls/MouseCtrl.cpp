/*
 * Keeps the mouse picture's callouts and turns presses over their label boxes into notifications.
 * Callouts live in m_items behind a recursive mutex. BoxOf derives each label box from the label
 * point, side and scale, and caches it in the item on add, on a scale change and on every draw, so
 * HitTest tests the boxes as last laid out. Hover and selection decide which callouts are lit.
 * Every change ends in Redraw, and DrawControl rebuilds the single memory slot only when it is
 * stale.
 */
#include "tessel/controls/MouseCtrl.h"

#include <algorithm>

#include "tessel/controls/ListRows.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MouseCtrl);

namespace {

constexpr gfx::ARGB kSelectedText = 0xFF050505;
constexpr int kTextSize = 12;
// Space kept free at each end of a label's box, and how small a long label may be drawn.
constexpr int kLabelPadding = 3;
constexpr float kSmallestLabelShare = 0.6f;

using ListRows::Scaled;

}  // namespace

MouseCtrl::MouseCtrl(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible) {
  // Two skin frames are expected; DrawControl uses frame 1 for a lit callout.
  m_hAlign = 1;
  m_enableScroll = 0;
  m_frameCount = 2;
}

void MouseCtrl::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

int MouseCtrl::AddItem(CString text, int keyValue, int side, CPoint anchor, CPoint label) {
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    Item item;
    item.text = std::move(text);
    item.keyValue = keyValue;
    item.side = side;
    item.anchor = anchor;
    item.label = label;
    // The box is set now so that hit-testing works before the first draw.
    item.box = BoxOf(item);
    m_items.push_back(std::move(item));
    index = static_cast<int>(m_items.size()) - 1;
  }
  Redraw();
  return index;
}

void MouseCtrl::DeleteAllItems() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.clear();
  }
  // The old indices would point past the now empty list, and the tooltip belonged to a removed
  // callout.
  m_hover = -1;
  m_selected = -1;
  ClearTooltip();
  Redraw();
}

int MouseCtrl::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(m_items.size());
}

void MouseCtrl::SetSelectItem(int index) {
  // Not range-checked: an index that matches no callout lights nothing.
  m_selected = index;
  Redraw();
}

void MouseCtrl::SetItemText(int index, CString text) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    Item& item = m_items[static_cast<std::size_t>(index)];
    if (item.text == text) return;
    item.text = std::move(text);
  }
  Redraw();
}

CString MouseCtrl::GetItemText(int index) {
  return ListRows::ValueAt(m_itemsLock, m_items, index, &Item::text, L"");
}

int MouseCtrl::SetItemKeyDesc(int keyValue, CString text) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (Item& item : m_items) {
      if (item.keyValue == keyValue) {
        item.text = std::move(text);
        break;
      }
    }
  }
  Redraw();
  return 1;
}

int MouseCtrl::GetItemKeyValue(int index) {
  return ListRows::ValueAt(m_itemsLock, m_items, index, &Item::keyValue, 0);
}

void MouseCtrl::SetScaleValue(float scale) {
  // A zero or negative scale falls back to 1, and the cached boxes are rebuilt at once so
  // hit-testing matches the new size.
  m_scaleValue = scale > 0 ? scale : 1.0f;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (Item& item : m_items) item.box = BoxOf(item);
  }
  Redraw();
}

// The box is 26 units tall and centred on the label point. Side 1 puts it 1 to 67 units right of
// the point; otherwise it runs from 67 to 3 units left of it. In unscaled units, a side-1 callout
// with label point (100, 50) gets (101, 37)-(167, 63).
CRect MouseCtrl::BoxOf(const Item& item) const {
  const float s = m_scaleValue;
  const int lx = Scaled(s, item.label.x), ly = Scaled(s, item.label.y);
  if (item.side == 1) return CRect(lx + Scaled(s, 1), ly - Scaled(s, 13), lx + Scaled(s, 67), ly + Scaled(s, 13));
  return CRect(lx - Scaled(s, 67), ly - Scaled(s, 13), lx - Scaled(s, 3), ly + Scaled(s, 13));
}

CRect MouseCtrl::GetItemRect(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return CRect();
  CRect box = m_items[static_cast<std::size_t>(index)].box;
  box.OffsetRect(m_rect.left, m_rect.top);
  return box;
}

int MouseCtrl::HitTest(CPoint pt) {
  // Points outside the control never hit; inside, the point is made control-relative to match the
  // cached boxes.
  if (!m_rect.PtInRect(pt)) return -1;
  const CPoint local(pt.x - m_rect.left, pt.y - m_rect.top);
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return ListRows::HitTest(m_items, local, [](const Item& item) { return item.box; });
}

int MouseCtrl::OnControlMouseMove(unsigned, CPoint pt) {
  const int hover = HitTest(pt);
  // The tooltip and the repaint change only when the callout under the mouse changes.
  if (hover != m_hover) {
    m_hover = hover;
    if (hover >= 0) {
      SetTooltip(GetItemText(hover), GetItemRect(hover));
    } else {
      ClearTooltip();
    }
    Redraw();
  }
  return hover >= 0 ? 1 : 0;
}

int MouseCtrl::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_rect.PtInRect(pt)) return 0;
  // Any press inside the control replaces the selection with the callout under the mouse, so a
  // press on empty space clears it.
  m_hover = HitTest(pt);
  m_selected = m_hover;
  Redraw();
  SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(m_hover), 0);
  return 1;
}

int MouseCtrl::OnControlLButtonUp(unsigned, CPoint pt) {
  // A release counts only while a callout is selected. It hit-tests again, so releasing over no
  // callout clears the selection and reports -1.
  if (!m_rect.PtInRect(pt) || m_selected == -1) return 0;
  m_hover = HitTest(pt);
  m_selected = m_hover;
  Redraw();
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(m_hover), 0);
  return 1;
}

void MouseCtrl::DrawControl(HDC& hdc, CRect) {
  if (m_rect.Width() <= 0 || m_rect.Height() <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    gfx::Graphics g(mem);
    g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(m_textHint);
    const float s = m_scaleValue;
    gfx::StringFormat format(gfx::StringFormatFlagsNoWrap);
    format.SetAlignment(gfx::StringAlignmentCenter);
    format.SetLineAlignment(gfx::StringAlignmentCenter);
    gfx::FontFamily* family = GetFontFamily(m_fontName.c_str());
    const auto size = static_cast<gfx::REAL>(ScaledTextSize(kTextSize));
    const gfx::Font font = family != nullptr ? gfx::Font(family, size, m_fontStyle, gfx::UnitPixel)
                                             : gfx::Font(m_fontName.c_str(), size, m_fontStyle, gfx::UnitPixel);
    const gfx::Color accent = Manager::GetSelectColor();
    // The lock is held for the whole loop because each item's box is rewritten while drawing.
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      Item& item = m_items[i];
      const bool lit = static_cast<int>(i) == m_selected || static_cast<int>(i) == m_hover;
      const gfx::Color lineColor = lit ? accent : gfx::Color(0xFFFFFFFFu);
      const int lx = Scaled(s, item.label.x), ly = Scaled(s, item.label.y);
      gfx::Pen pen(lineColor, 2.0f);
      g.DrawLine(&pen, Scaled(s, item.anchor.x), Scaled(s, item.anchor.y), lx, ly);
      gfx::SolidBrush dot(lineColor);
      // A 6-unit dot at the label point, shifted so that it extends away from the label box.
      g.FillEllipse(&dot, lx - Scaled(s, item.side == 1 ? 5 : 1), ly - Scaled(s, 3), Scaled(s, 6), Scaled(s, 6));
      item.box = BoxOf(item);
      if (m_image != nullptr && m_frameWidth > 0) {
        // Lit means selected or hovered; frame 1 is used for it only when the skin has a second
        // frame.
        const int frame = lit && m_frameCount > 1 ? 1 : 0;
        MRender::DrawImageFrame(g, m_image, item.box, frame * m_frameWidth, 0, m_frameWidth, m_frameHeight, 6);
      }
      gfx::SolidBrush text(lit ? gfx::Color(kSelectedText) : m_textColor);
      const gfx::RectF layout(static_cast<gfx::REAL>(item.box.left), static_cast<gfx::REAL>(item.box.top),
                              static_cast<gfx::REAL>(item.box.Width()), static_cast<gfx::REAL>(item.box.Height()));
      // A label wider than its box (a long description, another language) is drawn smaller rather
      // than cut at both ends; below a floor it is cut after all.
      gfx::RectF measured;
      g.MeasureString(item.text.c_str(), -1, &font, gfx::PointF(0, 0), &measured);
      // Room is the box width minus kLabelPadding at each end. With a 12-pixel font and a 60-pixel
      // room, an 80-pixel label is drawn at 12 × 60 / 80 = 9. A 150-pixel label would need 4.8, so
      // it stops at the floor 12 × 0.6 = 7.2 and is cut by the centred no-wrap layout.
      const auto room = static_cast<gfx::REAL>(item.box.Width() - 2 * Scaled(s, kLabelPadding));
      if (measured.Width > room && room > 0) {
        const gfx::REAL fitted = std::max(size * kSmallestLabelShare, size * room / measured.Width);
        const gfx::Font smaller = family != nullptr ? gfx::Font(family, fitted, m_fontStyle, gfx::UnitPixel)
                                                    : gfx::Font(m_fontName.c_str(), fitted, m_fontStyle, gfx::UnitPixel);
        g.DrawString(item.text.c_str(), -1, &smaller, layout, &format, &text);
      } else {
        g.DrawString(item.text.c_str(), -1, &font, layout, &format, &text);
      }
    }
  }
  // Slot 0 is the only one prepared; it is blitted whether or not it was rebuilt.
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
