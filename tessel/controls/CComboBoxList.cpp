/*
 * Draws a scrollable list of equal-height rows in code and turns clicks and keys into
 * NOTIFY_CLICKED messages carrying the row. m_items is guarded by m_itemsLock, while the indices
 * m_curSel, m_hoverItem and m_pressedItem are plain fields. Every call that changes the item count
 * or the row height sets the virtual height to their product. The handlers move m_hoverItem and
 * m_curSel, ScrollIntoView moves the bar so a row is wholly shown, and Redraw marks the cache
 * stale so DrawControl paints the visible rows again.
 */
#include "tessel/controls/CComboBoxList.h"

#include <algorithm>

#include "platform/window/VirtualKeys.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CComboBoxList);

namespace {

constexpr int kPadding = 10;
constexpr gfx::Color kHoverFill{0x2649FFE6u};

}  // namespace

CComboBoxList::CComboBoxList(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible) {
  m_enabled = enabled ? 1 : 0;
  m_textColor = gfx::Color(0xFFB8D3EFu);
  m_textBrush.SetColor(m_textColor);
  // The bar's step starts at the default row height; SetItemHeight keeps the two equal.
  if (m_scrollV != nullptr) m_scrollV->SetStep(kDefaultItemHeight);
}

void CComboBoxList::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

int CComboBoxList::AddItem(const Item& item) {
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.push_back(item);
    index = static_cast<int>(m_items.size()) - 1;
  }
  // The content height grows by one row per item, e.g. 90 for the third item with 30-pixel rows.
  SetVirtualHeight((index + 1) * m_itemHeight);
  Redraw();
  return index;
}

void CComboBoxList::DeleteAllItems() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.clear();
  }
  m_curSel = m_hoverItem = m_pressedItem = -1;
  SetVirtualHeight(0);
  Redraw();
}

int CComboBoxList::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(m_items.size());
}

CComboBoxList::Item CComboBoxList::GetItem(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  // Returns a copy; an index out of range gives a default Item with empty text.
  return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index] : Item{};
}

void CComboBoxList::SetCurSel(int index) {
  // Any index out of range, including values below -1, becomes -1 (no selection).
  if (index < -1 || index >= GetItemCount()) index = -1;
  m_curSel = index;
  // Hover follows the selection, so the arrow keys start from the selected row.
  m_hoverItem = index;
  ScrollIntoView(index);
  Redraw();
}

void CComboBoxList::ScrollIntoView(int index) {
  if (index < 0 || m_scrollV == nullptr || m_virtualHeight <= m_rect.Height()) return;
  const int span = m_virtualHeight - m_rect.Height();
  const int range = m_scrollV->GetRange();
  if (range <= 0) return;
  const int offset = GetScrollOffset().y;
  int wanted = offset;
  const int top = index * m_itemHeight, bottom = top + m_itemHeight;
  // A row above the view is aligned to the top and one below it to the bottom; when a row is
  // taller than the view, the bottom test wins.
  if (top < offset) wanted = top;
  if (bottom > offset + m_rect.Height()) wanted = bottom - m_rect.Height();
  wanted = std::clamp(wanted, 0, span);
  if (wanted == offset) return;
  // The bar's position that gives that offset (rounded up so the row is wholly in view).
  const int position = static_cast<int>((static_cast<long long>(wanted) * range + span - 1) / span);
  m_scrollV->SetPosition(std::min(position, range));
}

void CComboBoxList::SetItemHeight(int height) {
  // Heights of zero or less are ignored, so the divisions by m_itemHeight in HitRow and
  // DrawControl never see zero.
  if (height <= 0) return;
  m_itemHeight = height;
  if (m_scrollV != nullptr) m_scrollV->SetStep(height);
  SetVirtualHeight(GetItemCount() * height);
  Redraw();
}

void CComboBoxList::SetTextColors(gfx::Color normal, gfx::Color hover, gfx::Color selected) {
  MControlFont::SetTextColor(normal);
  m_hoverColor = hover;
  m_selectColor = selected;
  Redraw();
}

void CComboBoxList::SetLook(const Look& look) {
  // An empty font name is passed on as a null name.
  SetFont(look.fontName.empty() ? nullptr : look.fontName.c_str(), look.fontSize, look.fontStyle);
  m_hAlign = look.hAlign;
  SetTextColors(look.normal, look.hover, look.selected);
}

CRect CComboBoxList::GetItemRect(int index) {
  if (index < 0 || index >= GetItemCount()) return CRect();
  // The row moves up with the scroll offset, so it can lie partly or wholly outside the control.
  const int top = m_rect.top + index * m_itemHeight - GetScrollOffset().y;
  return CRect(m_rect.left, top, m_rect.right, top + m_itemHeight);
}

int CComboBoxList::HitRow(CPoint pt) {
  if (!m_rect.PtInRect(pt) || m_itemHeight <= 0) return -1;
  // The y is taken into content coordinates: 45 pixels below the top, with offset 60 and 30-pixel
  // rows, gives 105 / 30 = row 3.
  const int row = (pt.y - m_rect.top + GetScrollOffset().y) / m_itemHeight;
  return row >= 0 && row < GetItemCount() ? row : -1;
}

void CComboBoxList::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (w <= 0 || h <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    std::vector<Item> items;
    {
      std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
      // The rows are copied, so the drawing below runs without holding the lock.
      items = m_items;
    }
    const int offset = GetScrollOffset().y;
    const int first = std::max(0, offset / m_itemHeight);
    // Only rows touching the view are drawn: offset 45 and height 100 with 30-pixel rows give rows
    // 1 to 4, fewer when the list is shorter.
    const int last = std::min(static_cast<int>(items.size()) - 1, (offset + h) / m_itemHeight);
    // The scroll bar's width is kept free only when the rows do not fit.
    const int barWidth = m_virtualHeight > h ? m_scrollThickness : 0;
    const CString title = m_title;
    for (int i = first; i <= last; ++i) {
      const CRect row(0, i * m_itemHeight - offset, w - barWidth, (i + 1) * m_itemHeight - offset);
      CRect text(row.left + kPadding, row.top, row.right - kPadding, row.bottom);
      {
        // This Graphics is destroyed before DrawTitle draws the text into the same memory DC.
        gfx::Graphics g(mem);
        if (i == m_hoverItem) {
          gfx::SolidBrush brush(kHoverFill);
          g.FillRectangle(&brush, row.left + 2, row.top + 1, row.Width() - 4, row.Height() - 2);
        }
        if (gfx::Image* icon = items[i].icon) {
          const int iw = static_cast<int>(icon->GetWidth()), ih = static_cast<int>(icon->GetHeight());
          g.DrawImage(icon, text.left, row.top + (row.Height() - ih) / 2, iw, ih);
          text.left += iw + 6;
        }
      }
      gfx::Color color = items[i].color.GetValue() != 0 ? items[i].color : m_textColor;
      if (i == m_hoverItem) color = m_hoverColor;
      // Each setting overrides the one before: the row's own colour or the text colour, then the
      // hover colour, then the selection colour.
      if (i == m_curSel) color = m_selectColor;
      m_title = items[i].text;
      // DrawTitle draws m_title, so each row's text is put there in turn, and the control's own
      // title is restored after the loop.
      DrawTitle(mem, text, color);
    }
    m_title = title;
  }
  BlitSlot(hdc, 0);
}

int CComboBoxList::OnControlMouseMove(unsigned, CPoint pt) {
  const int row = HitRow(pt);
  // Moving off the rows keeps the last hovered row highlighted.
  if (row >= 0 && row != m_hoverItem) {
    m_hoverItem = row;
    Redraw();
  }
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int CComboBoxList::OnControlLButtonDown(unsigned, CPoint pt) {
  m_pressedItem = HitRow(pt);
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int CComboBoxList::OnControlLButtonUp(unsigned, CPoint pt) {
  const int pressed = m_pressedItem;
  m_pressedItem = -1;
  const int row = HitRow(pt);
  if (row < 0 || row != pressed) return 0;
  m_curSel = row;
  Redraw();
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(row), 0);
  return 1;
}

int CComboBoxList::OnControlLButtonDblClk(unsigned flags, CPoint pt) {
  return OnControlLButtonDown(flags, pt);
}

int CComboBoxList::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  const int count = GetItemCount();
  switch (vk) {
    case plat::VK_UP:
    case plat::VK_DOWN: {
      if (count == 0) return 1;
      const int from = m_hoverItem >= 0 ? m_hoverItem : m_curSel;
      // With neither a hovered nor a selected row the first row is highlighted; otherwise the move
      // is clamped to the first and last rows.
      int to = from < 0 ? 0 : from + (vk == plat::VK_UP ? -1 : 1);
      to = std::clamp(to, 0, count - 1);
      m_hoverItem = to;
      ScrollIntoView(to);
      Redraw();
      return 1;
    }
    case plat::VK_RETURN:
      if (m_hoverItem >= 0 && m_hoverItem < count) {
        m_curSel = m_hoverItem;
        // Enter sets the selection and notifies without a redraw.
        SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(m_curSel), 0);
      }
      return 1;
    case plat::VK_ESCAPE:
      // -1, passed as unsigned, tells the receiver that nothing was chosen.
      SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(-1), 0);
      return 1;
    default:
      return MPanel::OnControlKeyDown(vk, repeat, modifiers);
  }
}

}  // namespace Tessel
