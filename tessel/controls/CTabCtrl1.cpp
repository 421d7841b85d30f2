/*
 * Lays text items out side by side, paints them into one cached slot, and tracks the selected and
 * hovered items by index. Every content change goes through Redraw, which reruns Layout, drops the
 * cached drawing and repaints, so the item rectangles and the image follow the item list.
 * Selecting an item shows its page and hides the page of every other item.
 */
#include "tessel/controls/CTabCtrl1.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CTabCtrl1);

CTabCtrl1::CTabCtrl1(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  m_hAlign = 1;
}

void CTabCtrl1::Layout() {
  int fixed = 0, shares = 0;
  for (const Item& item : m_items) {
    if (item.width > 0) {
      fixed += item.width;
    } else {
      ++shares;
    }
  }
  // Fixed widths are taken first and the rest is split evenly: a 300-pixel control with widths
  // 100, 0 and 0 gives 100, 100 and 100. Pixels left over from the division stay empty at the
  // right, and fixed widths wider than the control leave 0 for each share.
  const int share = shares > 0 ? std::max(m_rect.Width() - fixed, 0) / shares : 0;
  int x = m_rect.left;
  for (Item& item : m_items) {
    const int w = item.width > 0 ? item.width : share;
    // The right edge is cut at the control's edge, so items past it shrink or become empty.
    item.rect = CRect(x, m_rect.top, std::min<int>(x + w, m_rect.right), m_rect.bottom);
    x += w;
  }
}

void CTabCtrl1::Redraw() {
  Layout();
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void CTabCtrl1::SetControlRect(CRect rect) {
  MControlFont::SetControlRect(rect);
  // The item rectangles are recomputed for hit testing; no repaint is made here.
  Layout();
}

int CTabCtrl1::AddItem(CString text, int width, MControl* page) {
  Item item;
  item.text = std::move(text);
  item.width = std::max(width, 0);
  item.page = page;
  m_items.push_back(std::move(item));
  Redraw();
  return GetItemCount() - 1;
}

int CTabCtrl1::SetItemText(int index, const wchar_t* text) {
  if (index < 0 || index >= GetItemCount()) return 0;
  m_items[index].text = text != nullptr ? text : L"";
  Redraw();
  return 1;
}

CString CTabCtrl1::GetItemText(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].text : CString();
}

CRect CTabCtrl1::GetItemRect(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].rect : CRect();
}

void CTabCtrl1::Select(int index) {
  m_select = index;
  // Both callers check the index first. A null page only hides the other pages.
  MControl* shown = m_items[index].page;
  for (const Item& item : m_items) {
    if (item.page != nullptr && item.page != shown) item.page->SetVisible(0);
  }
  if (shown != nullptr) shown->SetVisible(1);
  Redraw();
}

int CTabCtrl1::SetSelectItem(int index) {
  if (index < 0 || index >= GetItemCount()) return 0;
  Select(index);
  return 1;
}

int CTabCtrl1::ItemAt(CPoint pt) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].rect.PtInRect(pt)) return static_cast<int>(i);
  }
  return -1;
}

int CTabCtrl1::OnControlMouseMove(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const int hover = ItemAt(pt);
  if (hover >= 0) plat::SetCursor(plat::LoadCursorW(nullptr, plat::IDC_HAND));
  if (hover != m_hover) {
    m_hover = hover;
    Redraw();
  }
  // The whole control counts as under the mouse, gaps between items included.
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int CTabCtrl1::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const int index = ItemAt(pt);
  if (index < 0) return 0;
  // A click on the item already selected is taken but sends nothing.
  if (index != m_select) {
    Select(index);
    SendMessageW(NOTIFY_CLICKED, 0, index);
  }
  return 1;
}

void CTabCtrl1::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      const CString saved = m_title;
      for (std::size_t i = 0; i < m_items.size(); ++i) {
        CRect r = m_items[i].rect;
        // Item rectangles are in window coordinates, while the memory image starts at the
        // control's corner.
        r.OffsetRect(-m_rect.left, -m_rect.top);
        const bool selected = static_cast<int>(i) == m_select;
        gfx::Color color = !m_enabled                                   ? gfx::Color(0xFF808080u)
                           : selected || static_cast<int>(i) == m_hover ? gfx::Color(kSelectedColor)
                                                                        : m_textColor;
        if (selected) {
          gfx::Graphics g(mem);
          gfx::SolidBrush line(color);
          g.FillRectangle(&line, r.left, r.bottom - 2, r.Width(), 2);
        }
        // DrawTitle draws m_title, so each item's text is swapped in and the title is restored
        // after the loop.
        m_title = m_items[i].text;
        DrawTitle(mem, r, color);
      }
      m_title = saved;
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
