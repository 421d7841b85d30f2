/*
 * Implements a tab strip that keeps its items in a vector, lays them out into window-coordinate
 * rectangles, and draws and hit-tests from those rectangles. Each setter that changes geometry or
 * content calls Redraw, which reruns Layout before requesting a repaint. Selection goes through
 * SetSelectItem, which shows the selected item's page, hides the other pages and notifies the
 * parent. m_hover and m_hoverButton only affect which frames are drawn. DrawControl paints each
 * visible item's background, icon, extra button and text into the memory DC, chosen by the item's
 * state.
 */
#include "tessel/controls/MTabCtrl.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MTabCtrl);

namespace {

// Item size used when none is set: the item height of a vertical strip and the item width of a
// horizontal one. The other dimension fills the item area.
constexpr int kDefaultItemHeight = 30;
constexpr int kDefaultItemWidth = 100;
// Icon inset from the item's left edge, and the gap between the icon and the text after it.
constexpr int kIconLeft = 20;
constexpr int kTextGap = 10;

}  // namespace

MTabCtrl::MTabCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {}

MTabCtrl::~MTabCtrl() = default;

bool MTabCtrl::IsVertical() const {
  // An explicit orientation wins; otherwise a control taller than wide is vertical.
  if (m_vertical >= 0) return m_vertical != 0;
  return m_rect.Height() > m_rect.Width();
}

void MTabCtrl::Layout() {
  const bool vertical = IsVertical();
  CRect area = m_rect;
  // Paddings are offsets from the control's left or top edge, even for the right and bottom ends.
  // -1 leaves that side at the control's own edge.
  if (m_padLeft >= 0) area.left = m_rect.left + m_padLeft;
  if (m_padRight >= 0) area.right = m_rect.left + m_padRight;
  if (m_padTop >= 0) area.top = m_rect.top + m_padTop;
  if (m_padBottom >= 0) area.bottom = m_rect.top + m_padBottom;
  // Zero sizes fall back to the defaults. Example: a horizontal 400 × 30 control with no settings
  // gives 100 × 30 items at cell pitch 100.
  const int itemW = m_itemWidth > 0 ? m_itemWidth : (vertical ? area.Width() : kDefaultItemWidth);
  const int itemH = m_itemHeight > 0 ? m_itemHeight : (vertical ? kDefaultItemHeight : area.Height());
  const int cellW = m_cellWidth > 0 ? m_cellWidth : itemW;
  const int cellH = m_cellHeight > 0 ? m_cellHeight : itemH;
  int x = area.left, y = area.top;
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    Item& item = m_items[i];
    // A hidden item gets an empty rectangle and does not advance x or y, so the next item takes
    // its cell.
    if (!item.visible) {
      item.rect = CRect();
      continue;
    }
    const bool selected = static_cast<int>(i) == m_select;
    const int w = selected && m_itemSelWidth > 0 ? m_itemSelWidth : itemW;
    const int h = selected && m_itemSelHeight > 0 ? m_itemSelHeight : itemH;
    // The item is centred in its cell. A selected width of 120 in a 100-wide cell starts 10 pixels
    // left of the cell and overlaps its neighbours.
    const int left = x + (cellW - w) / 2, top = y + (cellH - h) / 2;
    item.rect = CRect(left, top, left + w, top + h);
    // Clipped to the item area. Items past the area's end become empty and are then neither drawn
    // nor hit.
    item.rect.IntersectRect(item.rect, area);
    if (vertical) {
      y += cellH;
    } else {
      x += cellW;
    }
  }
}

void MTabCtrl::Redraw() {
  // Layout runs before the repaint request, so drawing and hit testing see the new rectangles.
  Layout();
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void MTabCtrl::SetControlRect(CRect rect) {
  MControlFont::SetControlRect(rect);
  // Recomputes the rectangles for the new bounds without forcing a repaint.
  Layout();
}

int MTabCtrl::InsertItem(unsigned itemId, const wchar_t* text, const wchar_t* icon, MControl* page, int iconFrames,
                         int visible) {
  Item item;
  item.id = itemId;
  item.text = text != nullptr ? text : L"";
  item.page = page;
  item.visible = visible ? 1 : 0;
  // At least one frame, so the per-frame width below never divides by zero.
  item.iconFrames = std::max(iconFrames, 1);
  if (icon != nullptr && *icon != 0) {
    item.icon.reset(LoadScaledImage(SkinFilePath(icon), std::max(iconFrames, 1)));
    if (item.icon != nullptr) {
      item.iconWidth = static_cast<int>(item.icon->GetWidth()) / item.iconFrames;
      item.iconHeight = static_cast<int>(item.icon->GetHeight());
    }
  }
  // The selection and page visibility are left alone; the new item's page is not touched until
  // SetSelectItem runs.
  m_items.push_back(std::move(item));
  Redraw();
  return static_cast<int>(m_items.size()) - 1;
}

int MTabCtrl::GetItemID(int index) const {
  if (index < 0 || index >= GetItemCount()) return -1;
  // The unsigned id is returned as int, with -1 reserved for a bad index.
  return static_cast<int>(m_items[index].id);
}

int MTabCtrl::FindItem(unsigned itemId) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    // The first match in index order wins; nothing here keeps ids unique.
    if (m_items[i].id == itemId) return static_cast<int>(i);
  }
  return -1;
}

int MTabCtrl::SetItemText(int index, const wchar_t* text) {
  if (index < 0 || index >= GetItemCount()) return 0;
  m_items[index].text = text != nullptr ? text : L"";
  Redraw();
  return 1;
}

CString MTabCtrl::GetItemText(int index) const {
  if (index < 0 || index >= GetItemCount()) return CString();
  return m_items[index].text;
}

int MTabCtrl::SetItemVisible(int index, int visible) {
  if (index < 0 || index >= GetItemCount()) return 0;
  m_items[index].visible = visible ? 1 : 0;
  // Hover indices pointing at the item being hidden are cleared so it is not drawn lit. The
  // selection is kept.
  if (m_hover == index && !visible) m_hover = -1;
  if (m_hoverButton == index && !visible) m_hoverButton = -1;
  Redraw();
  return 1;
}

int MTabCtrl::IsItemVisible(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].visible : 0;
}

MControl* MTabCtrl::GetItemPage(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].page : nullptr;
}

CRect MTabCtrl::GetItemRect(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].rect : CRect();
}

int MTabCtrl::SetItemButton(int index, const wchar_t* file, int frameCount) {
  if (index < 0 || index >= GetItemCount()) return 0;
  Item& item = m_items[index];
  // Null or empty removes the button and still reports success.
  if (file == nullptr || *file == 0) {
    item.button.reset();
    item.buttonWidth = item.buttonHeight = 0;
    Redraw();
    return 1;
  }
  std::unique_ptr<gfx::Image> image(LoadScaledImage(SkinFilePath(file), std::max(frameCount, 1)));
  // A failed load returns 0 and keeps the existing button.
  if (image == nullptr || image->GetWidth() == 0) return 0;
  item.buttonFrames = std::max(frameCount, 1);
  // The strip is split into buttonFrames equal frames side by side.
  item.buttonWidth = static_cast<int>(image->GetWidth()) / item.buttonFrames;
  item.buttonHeight = static_cast<int>(image->GetHeight());
  item.button = std::move(image);
  Redraw();
  return 1;
}

CRect MTabCtrl::GetItemButtonRect(int index) const {
  if (index < 0 || index >= GetItemCount()) return CRect();
  const Item& item = m_items[index];
  // Empty when the item has no button or Layout emptied its rectangle, so hit tests on it fail.
  if (item.button == nullptr || !item.visible || item.rect.IsRectEmpty()) return CRect();
  const int right = item.rect.right - 10;
  const int top = item.rect.top + (item.rect.Height() - item.buttonHeight) / 2;
  return CRect(right - item.buttonWidth, top, right, top + item.buttonHeight);
}

void MTabCtrl::ShowPages() {
  // Hide first, then show, so a page shared by two items stays visible.
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    MControl* page = m_items[i].page;
    // With no selection, GetItemPage(-1) is null, so every page is hidden.
    if (page != nullptr && static_cast<int>(i) != m_select && page != GetItemPage(m_select)) page->SetVisible(0);
  }
  if (MControl* page = GetItemPage(m_select)) page->SetVisible(1);
}

int MTabCtrl::SetSelectItem(int index) {
  if (index < 0 || index >= GetItemCount() || !m_items[index].visible) return 0;
  const bool changed = index != m_select;
  m_select = index;
  // Pages are re-asserted even when the index is unchanged, so reselecting restores a page hidden
  // elsewhere.
  ShowPages();
  if (!changed) return 1;
  Redraw();
  // Sent after the redraw, so a handler reading the control sees the new selection.
  SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(index), 0);
  return 1;
}

int MTabCtrl::ItemAt(CPoint pt) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    // Returns the first visible item containing the point, so overlapping items resolve to the
    // lower index.
    if (m_items[i].visible && m_items[i].rect.PtInRect(pt)) return static_cast<int>(i);
  }
  return -1;
}

int MTabCtrl::OnControlMouseMove(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  // Items are looked up only inside the control; leaving it clears both hover indices.
  const int hover = m_rect.PtInRect(pt) ? ItemAt(pt) : -1;
  const int hoverButton = hover >= 0 && GetItemButtonRect(hover).PtInRect(pt) ? hover : -1;
  if (hover >= 0) plat::SetCursor(plat::LoadCursorW(nullptr, plat::IDC_HAND));
  // Repaints only when the hovered item or hovered button changes, not on every move.
  if (hover != m_hover || hoverButton != m_hoverButton) {
    m_hover = hover;
    m_hoverButton = hoverButton;
    Redraw();
  }
  // Claims any move inside the control, even between items.
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int MTabCtrl::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  const int index = ItemAt(pt);
  if (index < 0) return 0;
  // The extra button is tested first, so a press on it leaves the selection alone.
  if (GetItemButtonRect(index).PtInRect(pt)) {
    SendMessageW(NOTIFY_SECONDARY, static_cast<unsigned>(index), 0);
    return 1;
  }
  SetSelectItem(index);
  return 1;
}

int MTabCtrl::OnControlLButtonUp(unsigned, CPoint pt) {
  // Selection happens on the press; the release is only claimed when it lands inside the control.
  return m_enabled && m_rect.PtInRect(pt) ? 1 : 0;
}

void MTabCtrl::SetItemWidth(int normal, int selected, int) {
  // Negative sizes become 0, which means the default. A selected size of 0 draws the selected item
  // at the normal size.
  m_itemWidth = std::max(normal, 0);
  m_itemSelWidth = std::max(selected, 0);
  Redraw();
}

void MTabCtrl::SetItemHeight(int normal, int selected, int) {
  m_itemHeight = std::max(normal, 0);
  m_itemSelHeight = std::max(selected, 0);
  Redraw();
}

void MTabCtrl::SetTopBottomPading(int top, int bottom) {
  // Negative values become 0. Once set, a side stays an offset from the control's left or top edge
  // and never returns to the unset -1.
  m_padTop = std::max(top, 0);
  m_padBottom = std::max(bottom, 0);
  Redraw();
}

void MTabCtrl::SetLeftRightPading(int left, int right) {
  m_padLeft = std::max(left, 0);
  m_padRight = std::max(right, 0);
  Redraw();
}

void MTabCtrl::SetTabCtrlHeight(int height) {
  // 0 makes the pitch follow the item height.
  m_cellHeight = std::max(height, 0);
  Redraw();
}

void MTabCtrl::SetTabCtrlWidth(int width) {
  m_cellWidth = std::max(width, 0);
  Redraw();
}

void MTabCtrl::SetVertical(int vertical) {
  // Any negative value means automatic, and any other non-zero value means vertical.
  m_vertical = vertical < 0 ? -1 : (vertical ? 1 : 0);
  Redraw();
}

void MTabCtrl::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      gfx::Graphics g(mem);
      for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (!item.visible || item.rect.IsRectEmpty()) continue;
        // Disabled (3) beats selected (2), which beats hover (1), else 0. The state picks both the
        // background and the icon frame.
        const int state =
            !m_enabled ? 3 : (static_cast<int>(i) == m_select ? 2 : (static_cast<int>(i) == m_hover ? 1 : 0));
        CRect r = item.rect;
        // Item rects are in window coordinates, while the memory DC is local to the control.
        r.OffsetRect(-m_rect.left, -m_rect.top);
        if (m_image != nullptr && m_frameWidth > 0) {
          // Strips with fewer frames than states reuse their last frame.
          const int frame = std::min(state, m_frameCount - 1);
          // The background frame is stretched to the item's rectangle.
          g.DrawImage(m_image, gfx::Rect(r.left, r.top, r.Width(), r.Height()), frame * m_frameWidth, 0, m_frameWidth,
                      m_frameHeight, gfx::UnitPixel);
        }
        int textLeft = r.left + kIconLeft;
        if (item.icon != nullptr && item.iconWidth > 0) {
          const int frame = std::min(state, item.iconFrames - 1);
          const int top = r.top + (r.Height() - item.iconHeight) / 2;
          g.DrawImage(item.icon.get(), gfx::Rect(textLeft, top, item.iconWidth, item.iconHeight),
                      frame * item.iconWidth, 0, item.iconWidth, item.iconHeight, gfx::UnitPixel);
          textLeft += item.iconWidth + kTextGap;
        }
        if (item.button != nullptr && item.buttonWidth > 0) {
          CRect b = GetItemButtonRect(static_cast<int>(i));
          b.OffsetRect(-m_rect.left, -m_rect.top);
          // Frame 1 while the pointer is over this item's button, else frame 0, clamped to the
          // strip.
          const int frame = std::min(m_hoverButton == static_cast<int>(i) ? 1 : 0, item.buttonFrames - 1);
          g.DrawImage(item.button.get(), gfx::Rect(b.left, b.top, b.Width(), b.Height()), frame * item.buttonWidth, 0,
                      item.buttonWidth, item.buttonHeight, gfx::UnitPixel);
        }
        if (!item.text.empty()) {
          // DrawTitle draws m_title, so the item text is swapped in and the control's own title is
          // restored afterwards.
          const CString saved = m_title;
          m_title = item.text;
          // Disabled items use a fixed colour instead of m_textColor.
          DrawTitle(mem, CRect(textLeft, r.top, r.right, r.bottom), state == 3 ? gfx::Color(0xFF808080u) : m_textColor);
          m_title = saved;
        }
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
