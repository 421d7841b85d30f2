/*
 * A scrolling list of fixed-height rows, each with optional two-frame icon and text, selected by
 * mouse. AddItem appends under m_itemsLock and grows the virtual height; every change goes through
 * Redraw, and DrawControl repaints the visible rows into the memory surface and blits it. HitTest
 * maps a point through the scroll offset to a row index, which the mouse handlers use for hover,
 * selection and the click notification. DrawRow is virtual so KeyFuncValue can draw text only.
 */
#include "tessel/controls/KeyFuncType.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(KeyFuncType);

namespace {

}  // namespace

// The registered form: 40-pixel rows with icons loaded.
KeyFuncType::KeyFuncType(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : KeyFuncType(parent, id, rect, visible, enabled, 40, true) {}

KeyFuncType::KeyFuncType(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int rowHeight,
                         bool loadIcons)
    : MPanel(parent, id, rect, visible), m_rowHeight(rowHeight), m_loadIcons(loadIcons) {
  // Any non-zero enabled is stored as 1.
  m_enabled = enabled ? 1 : 0;
}

KeyFuncType::~KeyFuncType() = default;

void KeyFuncType::Redraw() {
  // Resets the update mark so that DrawControl renders the rows again instead of only blitting the
  // surface it already has.
  SetUpdate(0, 0);
  UpdateControl(1);
}

int KeyFuncType::AddItem(CString text, int data, CString iconFile) {
  Item item;
  item.text = std::move(text);
  item.data = data;
  item.iconFile = std::move(iconFile);
  if (m_loadIcons && !item.iconFile.empty()) {
    item.icon.reset(LoadScaledImage(SkinFilePath(item.iconFile), 2));
    if (item.icon) {
      // The icon is a strip of two frames side by side, so one frame is half the image width.
      item.iconWidth = static_cast<int>(item.icon->GetWidth()) / 2;
      item.iconHeight = static_cast<int>(item.icon->GetHeight());
    }
  }
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.push_back(std::move(item));
    index = static_cast<int>(m_items.size()) - 1;
  }
  // Example: the third item (index 2) at 40-pixel rows makes the scrollable height 120.
  SetVirtualHeight((index + 1) * m_rowHeight);
  Redraw();
  return index;
}

void KeyFuncType::ClearList() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.clear();
  }
  // Hover and selection are reset because their indices no longer name any row.
  m_hover = -1;
  m_selected = -1;
  SetVirtualHeight(0);
  Redraw();
}

int KeyFuncType::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(m_items.size());
}

void KeyFuncType::SetCurData(int data) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].data == data) {
        m_selected = static_cast<int>(i);
        break;
      }
    }
  }
  Redraw();
}

int KeyFuncType::GetCurData() {
  return GetItemData(m_selected);
}

int KeyFuncType::GetItemData(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
  return m_items[static_cast<std::size_t>(index)].data;
}

void KeyFuncType::SetSelectItem(int index) {
  // The index is taken as given; out-of-range values simply highlight no row.
  if (index == m_selected) return;
  m_selected = index;
  Redraw();
}

int KeyFuncType::SetItemText(int index, CString text) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
  m_items[static_cast<std::size_t>(index)].text = std::move(text);
  return 1;
}

CString KeyFuncType::GetItemText(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return L"";
  return m_items[static_cast<std::size_t>(index)].text;
}

int KeyFuncType::HitTest(CPoint pt) {
  if (!m_rect.PtInRect(pt)) return -1;
  const CPoint offset = GetScrollOffset();
  // Example: control top 100, press at y 150, scrolled by 60 gives y 110, which is row 2 at
  // 40-pixel rows.
  const int y = pt.y - m_rect.top + offset.y;
  if (y < 0 || m_rowHeight <= 0) return -1;
  const int index = y / m_rowHeight;
  // Points below the last row return -1 even inside the control.
  return index < GetItemCount() ? index : -1;
}

int KeyFuncType::OnControlSetCursor(unsigned, CPoint pt) {
  if (!m_rect.PtInRect(pt)) return 0;
  plat::SetCursor(plat::LoadCursorW(nullptr, HitTest(pt) >= 0 ? plat::IDC_HAND : plat::IDC_ARROW));
  return 1;
}

int KeyFuncType::OnControlMouseMove(unsigned, CPoint pt) {
  const int hover = HitTest(pt);
  if (hover != m_hover) {
    m_hover = hover;
    Redraw();
  }
  return hover >= 0 ? 1 : 0;
}

int KeyFuncType::OnControlLButtonDown(unsigned, CPoint pt) {
  const int item = HitTest(pt);
  // The hover follows the press so the row stays highlighted; a press on no row clears it.
  m_hover = item;
  if (item < 0) return 0;
  m_selected = item;
  Redraw();
  return 1;
}

int KeyFuncType::OnControlLButtonUp(unsigned, CPoint pt) {
  if (HitTest(pt) < 0) return 0;
  // Sends the row chosen by the press, which is not necessarily the one under the release.
  SendMessageW(NOTIFY_CLICKED, 0, m_selected);
  return 1;
}

void KeyFuncType::DrawRow(gfx::Graphics& g, const Item& item, const CRect& rect, bool highlighted) {
  if (item.icon) {
    const int y = rect.top + (rect.Height() - item.iconHeight) / 2;
    // The source x of iconWidth picks the second frame of the strip for a highlighted row, 0 the
    // first.
    g.DrawImage(item.icon.get(), gfx::Rect(rect.left + 10, y, item.iconWidth, item.iconHeight),
                highlighted ? item.iconWidth : 0, 0, item.iconWidth, item.iconHeight, gfx::UnitPixel);
  }
  DrawRowText(g, item, rect, highlighted, 50);
}

void KeyFuncType::DrawRowText(gfx::Graphics& g, const Item& item, const CRect& rect, bool highlighted, int indent) {
  gfx::StringFormat format(gfx::StringFormatFlagsNoWrap);
  format.SetAlignment(gfx::StringAlignmentNear);
  format.SetLineAlignment(gfx::StringAlignmentCenter);
  const gfx::Font font = GetFont();
  gfx::SolidBrush brush(highlighted ? Manager::GetSelectColor() : gfx::Color(0xFFFFFFFFu));
  g.DrawString(item.text.c_str(), -1, &font,
               gfx::RectF(static_cast<gfx::REAL>(rect.left + indent), static_cast<gfx::REAL>(rect.top),
                          static_cast<gfx::REAL>(rect.Width() - indent), static_cast<gfx::REAL>(rect.Height())),
               &format, &brush);
}

void KeyFuncType::DrawControl(HDC& hdc, CRect) {
  const int width = m_rect.Width(), height = m_rect.Height();
  if (width <= 0 || height <= 0) return;
  // Rows are only repainted into the memory surface after Redraw; otherwise the surface drawn last
  // is blitted again.
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    gfx::Graphics g(mem);
    g.SetTextRenderingHint(m_textHint);
    const int offset = GetScrollOffset().y;
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      Item& item = m_items[i];
      const int index = static_cast<int>(i);
      // Each row's rectangle is saved in scrolled coordinates; example: index 2 at 40 pixels
      // scrolled by 60 spans 20 to 60.
      item.row = CRect(0, m_rowHeight * index - offset, width, m_rowHeight * index - offset + m_rowHeight);
      // Rows wholly above or below the visible area are skipped but still get their rectangle.
      if (item.row.bottom <= 0 || item.row.top >= height) continue;
      DrawRow(g, item, item.row, index == m_selected || index == m_hover);
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
