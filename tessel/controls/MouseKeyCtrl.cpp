/*
 * Keeps the table of mouse buttons and their assignments, draws it as stacked rows and turns
 * presses over rows into notifications. Items live in m_items behind a recursive mutex. RowOf
 * places a row from its index alone, and the result is cached on add, on a scale change and on
 * every draw. HitTest therefore uses the layout last drawn. Every change ends in Redraw.
 */
#include "tessel/controls/MouseKeyCtrl.h"

#include "tessel/controls/ListRows.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MouseKeyCtrl);

namespace {

// COLORREF holds 0x00BBGGRR, so kTextLit is the constructor's default text colour; lit text looks
// different only after SetTextColor changes that colour.
constexpr COLORREF kFillLit = 0x6D553D;  // ARGB 0xFF3D556D
constexpr COLORREF kFill = 0x3B2D21;     // ARGB 0xFF212D3B
constexpr COLORREF kTextLit = 0xEFD3B8;

using ListRows::Scaled;

}  // namespace

MouseKeyCtrl::MouseKeyCtrl(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible) {
  SetTextColor(gfx::Color(0xFFB8D3EFu));
  m_enableScroll = 0;
}

void MouseKeyCtrl::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

int MouseKeyCtrl::AddItem(CString name, CString description, int keyValue) {
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    Item item;
    item.name = std::move(name);
    item.description = std::move(description);
    item.keyValue = keyValue;
    // The row is set now, from the control's current width, so hit-testing works before the first
    // draw.
    item.row = RowOf(static_cast<int>(m_items.size()), m_rect.Width());
    m_items.push_back(std::move(item));
    index = static_cast<int>(m_items.size()) - 1;
  }
  Redraw();
  return index;
}

void MouseKeyCtrl::DeleteAllItems() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.clear();
  }
  m_hover = -1;
  m_selected = -1;
  Redraw();
}

int MouseKeyCtrl::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(m_items.size());
}

void MouseKeyCtrl::SetSelectItem(int index) {
  // Not range-checked: an index that matches no row lights nothing.
  m_selected = index;
  Redraw();
}

void MouseKeyCtrl::SetItemText(int index, CString name) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    m_items[static_cast<std::size_t>(index)].name = std::move(name);
  }
  Redraw();
}

int MouseKeyCtrl::SetItemKeyDesc(int keyValue, CString description) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (Item& item : m_items) {
      // Only the first row with that key value changes; when none matches, the control still
      // redraws and returns 1.
      if (item.keyValue == keyValue) {
        item.description = std::move(description);
        break;
      }
    }
  }
  Redraw();
  return 1;
}

CString MouseKeyCtrl::GetItemKeyDesc(int index) {
  return ListRows::ValueAt(m_itemsLock, m_items, index, &Item::description, L"");
}

int MouseKeyCtrl::GetItemKeyValue(int index) {
  return ListRows::ValueAt(m_itemsLock, m_items, index, &Item::keyValue, 0);
}

CString MouseKeyCtrl::GetItemKeyName(int index) {
  return ListRows::ValueAt(m_itemsLock, m_items, index, &Item::name, L"");
}

void MouseKeyCtrl::SetScaleValue(float scale) {
  // A zero or negative scale falls back to 1, and every cached row is moved at once to match.
  m_scaleValue = scale > 0 ? scale : 1.0f;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) m_items[i].row = RowOf(static_cast<int>(i), m_rect.Width());
  }
  Redraw();
}

CRect MouseKeyCtrl::RowOf(int index, int width) const {
  // Only the height is scaled; the 5-unit gap is not. At scale 1, row 2 starts at 2 × (27 + 5) =
  // 64 and ends at 91.
  const int height = Scaled(m_scaleValue, kRowHeight);
  const int y = index * (height + kRowGap);
  return CRect(0, y, width, y + height);
}

int MouseKeyCtrl::HitTest(CPoint pt) {
  if (!m_rect.PtInRect(pt)) return -1;
  const CPoint local(pt.x - m_rect.left, pt.y - m_rect.top);
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return ListRows::HitTest(m_items, local, [](const Item& item) { return item.row; });
}

int MouseKeyCtrl::OnControlMouseMove(unsigned, CPoint pt) {
  const int hover = HitTest(pt);
  // Repaints only when the row under the mouse changes.
  if (hover != m_hover) {
    m_hover = hover;
    Redraw();
  }
  return hover >= 0 ? 1 : 0;
}

int MouseKeyCtrl::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_rect.PtInRect(pt)) return 0;
  m_hover = HitTest(pt);
  // A press on empty space inside the control clears the selection and reports -1.
  m_selected = m_hover;
  Redraw();
  SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(m_hover), 0);
  return 1;
}

int MouseKeyCtrl::OnControlLButtonUp(unsigned, CPoint pt) {
  // A release counts only while a row is selected, and hit-tests again, so releasing over no row
  // clears the selection.
  if (!m_rect.PtInRect(pt) || m_selected == -1) return 0;
  m_hover = HitTest(pt);
  m_selected = m_hover;
  Redraw();
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(m_hover), 0);
  return 1;
}

void MouseKeyCtrl::DrawControl(HDC& hdc, CRect) {
  const int width = m_rect.Width();
  if (width <= 0 || m_rect.Height() <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    const float s = m_scaleValue;
    const unsigned format = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_WORD_ELLIPSIS | gfx::DT_NOPREFIX;
    const COLORREF textColor = m_textColor.ToCOLORREF();
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      Item& item = m_items[i];
      const bool lit = static_cast<int>(i) == m_selected || static_cast<int>(i) == m_hover;
      // Recomputed with the width at draw time, so a resize takes effect on the next draw.
      item.row = RowOf(static_cast<int>(i), width);
      MRender::FillSolidRect(mem, &item.row, lit ? kFillLit : kFill);
      // The name column runs from 10 to 80 scaled units and the description from 80 to the right
      // edge. The word-ellipsis format shortens single-line text that overflows its column.
      CRect name(Scaled(s, 10), item.row.top, Scaled(s, 80), item.row.bottom);
      CRect description(Scaled(s, 80), item.row.top, width, item.row.bottom);
      MRender::DrawTextW(mem, name, item.name.c_str(), lit ? kTextLit : textColor, GetGDIFont(), format);
      MRender::DrawTextW(mem, description, item.description.c_str(), lit ? kTextLit : textColor, GetGDIFont(), format);
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
