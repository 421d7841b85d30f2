/*
 * Keeps the rows in a vector guarded by a recursive mutex and paints them into the panel's memory
 * DC. Every change to the rows, or to how they look, goes through Redraw, which drops the cached
 * picture so that the next DrawControl repaints it. Row geometry comes from m_itemHeight and the
 * panel's scroll offset, so HitRow, GetItemRect, EditButtonRect and TextRect must agree with the
 * loop in DrawControl. The rename editor is a separate window placed over one row's text, and
 * m_editItem records that row. Changes that move the rows, scroll, resize, hide or disable the
 * list end the rename first through HideEdit, which alone stores the typed text.
 */
#include "tessel/controls/DListBox.h"

#include <algorithm>

#include "platform/window/Edit.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(DListBox);

namespace {

constexpr int kTextPadding = 12;
constexpr int kButtonPadding = 10;
constexpr int kRowCorner = 4;
constexpr unsigned kF2 = 0x71;

}  // namespace

DListBox::DListBox(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_edit(EditWindow::kClassName) {
  // The skin image is a strip of two frames: frame 0 for plain rows, and frame 1 for selected,
  // hovered or renamed rows.
  m_frameCount = 2;
  m_edit.SetOwner(this);
  m_edit.SetStyle(plat::ES_LEFT | plat::ES_AUTOHSCROLL);
  // One scroll step moves by one row of the default height; SetItemHeight keeps the two in step.
  if (m_scrollV != nullptr) m_scrollV->SetStep(kDefaultItemHeight);
}

DListBox::~DListBox() {
  m_edit.SetOwner(nullptr);
  m_edit.Destroy();
}

void DListBox::Redraw() {
  // Clearing the update flag makes the next DrawControl repaint the rows into the memory DC
  // instead of only blitting the last picture.
  SetUpdate(0, 0);
  UpdateControl(1);
}

void DListBox::UpdateVirtualHeight() {
  // For example, 5 rows of 30 pixels give a scrollable height of 150.
  SetVirtualHeight(GetItemCount() * m_itemHeight);
}

int DListBox::AddString(const wchar_t* text, long data, int image) {
  return InsertString(-1, text, data, image);
}

int DListBox::InsertString(int index, const wchar_t* text, long data, int image) {
  // Inserting shifts the rows below, so an open rename is ended (and its text stored) before its
  // row index goes stale.
  HideEdit();
  int at = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    const int count = static_cast<int>(m_items.size());
    // Any index outside 0..count, including -1, appends.
    at = index < 0 || index > count ? count : index;
    m_items.insert(m_items.begin() + at, Item{text != nullptr ? text : L"", data, image});
    // Keeps the selection on the same row: with the selection at 2 and a row inserted at 2, the
    // old row moves to 3 and so does m_curSel. No selection (-1) stays -1.
    if (m_curSel >= at) ++m_curSel;
  }
  UpdateVirtualHeight();
  Redraw();
  return at;
}

int DListBox::DeleteItem(int index) {
  HideEdit();
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    m_items.erase(m_items.begin() + index);
    // Deleting the selected row clears the selection; a selection below the deleted row moves up
    // one, so it still names the same row.
    if (m_curSel == index) {
      m_curSel = -1;
    } else if (m_curSel > index) {
      --m_curSel;
    }
    // The hover row is worked out again on the next mouse move.
    m_hoverItem = -1;
  }
  UpdateVirtualHeight();
  Redraw();
  return 1;
}

int DListBox::DeleteAllItems() {
  // Cancelled, so the typed text is not written into a row that is about to go, and no 29 is sent.
  HideEdit(1);
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.clear();
    m_curSel = m_hoverItem = m_pressedItem = m_rightItem = -1;
  }
  UpdateVirtualHeight();
  Redraw();
  return 1;
}

int DListBox::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(m_items.size());
}

int DListBox::SetCurSel(int index) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    // A refused index returns the unchanged selection; setting the current selection again does
    // nothing, so the editor stays open.
    if (index < -1 || index >= static_cast<int>(m_items.size())) return m_curSel;
    if (index == m_curSel) return m_curSel;
  }
  HideEdit();
  m_curSel = index;
  Redraw();
  return m_curSel;
}

int DListBox::GetCurSel() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return m_curSel;
}

int DListBox::SetCurData(long data) {
  const int index = FindItemData(data);
  // Returns the selection in both cases, so a caller sees the old selection when no row has that
  // data.
  if (index >= 0) SetCurSel(index);
  return GetCurSel();
}

long DListBox::GetCurData() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return m_curSel >= 0 && m_curSel < static_cast<int>(m_items.size()) ? m_items[m_curSel].data : 0;
}

CString DListBox::GetItemText(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].text : CString();
}

long DListBox::GetItemData(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].data : 0;
}

int DListBox::SetItemText(int index, const wchar_t* text) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    m_items[index].text = text != nullptr ? text : L"";
  }
  // Cancels the rename of that row, so the editor's text cannot overwrite the text just set.
  if (index == m_editItem) HideEdit(1);
  Redraw();
  return 1;
}

int DListBox::SetItemData(int index, long data) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
  m_items[index].data = data;
  return 1;
}

int DListBox::FindItemData(long data) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].data == data) return static_cast<int>(i);
  return -1;
}

int DListBox::FindString(const wchar_t* text) {
  if (text == nullptr) return -1;
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].text == text) return static_cast<int>(i);
  return -1;
}

void DListBox::SetItemHeight(int height) {
  // Zero, negative and unchanged heights are ignored.
  if (height <= 0 || height == m_itemHeight) return;
  HideEdit();
  m_itemHeight = height;
  if (m_scrollV != nullptr) m_scrollV->SetStep(height);
  UpdateVirtualHeight();
  Redraw();
}

CRect DListBox::GetItemRect(int index) {
  if (index < 0 || index >= GetItemCount()) return CRect();
  const int top = m_rect.top + index * m_itemHeight - GetScrollOffset().y;
  return CRect(m_rect.left, top, m_rect.right, top + m_itemHeight);
}

int DListBox::SetEditImage(const wchar_t* file, int frameCount) {
  if (m_manager == nullptr || file == nullptr || *file == 0) return 0;
  ImgResInfo* info = m_manager->AddImgResInfo(file, frameCount);
  if (info == nullptr || info->GetImage() == nullptr) return 0;
  m_editImage = info->GetImage();
  m_editFrames = std::max(frameCount, 1);
  // Frames sit side by side: a 48-pixel-wide strip with 3 frames gives 16-pixel frames. A frame
  // count below 1 counts as one frame.
  m_editWidth = static_cast<int>(m_editImage->GetWidth()) / m_editFrames;
  m_editHeight = static_cast<int>(m_editImage->GetHeight());
  Redraw();
  return 1;
}

void DListBox::SetImageList(MImageList* list) {
  m_imageList = list;
  Redraw();
}

void DListBox::EnableShowEdit(int enable) {
  m_editable = enable ? 1 : 0;
  if (!m_editable) HideEdit();
  Redraw();
}

void DListBox::SetSelectColor(gfx::Color color) {
  m_selectColor = color;
  Redraw();
}

CRect DListBox::EditButtonRect(const CRect& row) const {
  if (m_editImage == nullptr || !m_editable) return CRect();
  // The button keeps clear of the vertical scroll bar, which takes m_scrollThickness when the rows
  // are taller than the control. A 30-pixel row and a 16-pixel image put the button's top 7 pixels
  // below the row's.
  const int right = row.right - kButtonPadding - (m_virtualHeight > m_rect.Height() ? m_scrollThickness : 0);
  const int top = row.top + (row.Height() - m_editHeight) / 2;
  return CRect(right - m_editWidth, top, right, top + m_editHeight);
}

CRect DListBox::TextRect(const CRect& row, int image) const {
  CRect r = row;
  r.left += kTextPadding;
  // An icon pushes the text right by its frame width plus a 6-pixel gap.
  if (m_imageList != nullptr && image >= 0) {
    if (const _M_IAMGELIST* icon = m_imageList->GetItemImageData(image)) r.left += icon->frameWidth + 6;
  }
  const CRect button = EditButtonRect(row);
  r.right = button.IsRectEmpty() ? r.right - kTextPadding : button.left - 6;
  // A row too narrow for the paddings gets an empty text rectangle rather than a reversed one.
  if (r.right < r.left) r.right = r.left;
  return r;
}

int DListBox::HitRow(CPoint pt) {
  if (!m_rect.PtInRect(pt) || m_itemHeight <= 0) return -1;
  // Converts to content coordinates: control top 100, a point at y 175 and scroll 45 give y 120,
  // which with 30-pixel rows is row 4.
  const int y = pt.y - m_rect.top + GetScrollOffset().y;
  const int row = y / m_itemHeight;
  return row >= 0 && row < GetItemCount() ? row : -1;
}

void DListBox::ShowEdit() {
  ShowEdit(GetCurSel());
}

void DListBox::ShowEdit(int index) {
  if (!m_editable || m_manager == nullptr || !m_visible || !m_enabled || !IsParentVisible()) return;
  if (index < 0 || index >= GetItemCount()) return;
  // Opening on the row already under rename does nothing; opening on another row first ends the
  // current rename, storing its text.
  if (m_edit.IsShown()) {
    if (index == m_editItem) return;
    HideEdit();
  }
  Item item;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    // A copy is taken under the lock, so the lock is not held while the editor window is shown.
    item = m_items[index];
  }
  CRect text = TextRect(GetItemRect(index), item.image);
  text.DeflateRect(0, 3);
  // m_hAlign 1 centres, 2 right-aligns, and anything else left-aligns.
  const plat::DWORD align = m_hAlign == 1 ? plat::ES_CENTER : (m_hAlign == 2 ? plat::ES_RIGHT : plat::ES_LEFT);
  m_edit.SetStyle(align | plat::ES_AUTOHSCROLL);
  m_edit.SetColors(GetTextColor().ToCOLORREF(), m_edit.GetBackColor());
  // The list holds the window's focus while it renames, so a press anywhere else ends it.
  FocusThis();
  // Recorded before Show and reset if Show fails, so m_editItem names a row only while its editor
  // is open.
  m_editItem = index;
  if (!m_edit.Show(m_manager->GetPaintWnd(), m_id, text, GetGDIFont(), item.text, 1, 1, true)) {
    m_editItem = -1;
    return;
  }
  Redraw();
}

void DListBox::HideEdit(int cancel) {
  if (!m_edit.IsShown()) {
    m_editItem = -1;
    return;
  }
  // Row and text are read before the editor is hidden, and m_editItem is cleared first. A call
  // that arrives again while hiding therefore finds no valid row to store into.
  const int row = m_editItem;
  const CString text = m_edit.GetText();
  m_editItem = -1;
  m_edit.Hide();
  bool changed = false;
  // Cancel (Escape), an emptied editor and unchanged text all leave the row as it was and send no
  // 29.
  if (!cancel && !text.empty()) {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (row >= 0 && row < static_cast<int>(m_items.size()) && m_items[row].text != text) {
      m_items[row].text = text;
      changed = true;
    }
  }
  Redraw();
  // Sent after the redraw and outside the lock, so a handler can read or change the rows.
  if (changed) SendMessageW(NOTIFY_EDIT_CLOSED, 0, row);
}

void DListBox::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (w <= 0 || h <= 0) return;
  // A nonzero update flag means the memory DC still holds the current picture, and only the blit
  // below is needed.
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    std::vector<Item> items;
    {
      std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
      // Painting works on a copy, so the lock is not held while drawing.
      items = m_items;
    }
    const int offset = GetScrollOffset().y;
    // Only visible rows are drawn: scroll 45, height 100 and 30-pixel rows give rows 1 to 4,
    // clipped to the last row.
    const int first = std::max(0, offset / m_itemHeight);
    const int last = std::min(static_cast<int>(items.size()) - 1, (offset + h) / m_itemHeight);
    const CString title = m_title;
    for (int i = first; i <= last; ++i) {
      // Row rectangles are in memory-DC coordinates; the bottom is one pixel short, which leaves a
      // gap between rows.
      const CRect row(0, i * m_itemHeight - offset, w, (i + 1) * m_itemHeight - offset - 1);
      const bool lit = i == m_curSel || i == m_hoverItem || i == m_editItem;
      {
        gfx::Graphics g(mem);
        if (m_image != nullptr) {
          // Frame 1 for a lit row, clamped so that a one-frame skin always uses frame 0.
          const int frame = std::min(lit ? 1 : 0, m_frameCount - 1);
          MRender::DrawImageFrame(g, m_image, row, frame * m_frameWidth, 0, m_frameWidth, m_frameHeight, kRowCorner);
        } else if (lit) {
          // Selected or renamed rows get a stronger tint than a hovered one; only the alpha
          // changes, and the select colour's RGB is kept.
          const std::uint32_t alpha = i == m_curSel || i == m_editItem ? 0x40 : 0x20;
          gfx::SolidBrush brush(gfx::Color((alpha << 24) | (m_selectColor.GetValue() & 0xFFFFFF)));
          g.FillRectangle(&brush, row.left, row.top, row.Width(), row.Height());
        }
        if (m_imageList != nullptr && items[i].image >= 0) {
          if (const _M_IAMGELIST* icon = m_imageList->GetItemImageData(items[i].image)) {
            const CRect at(row.left + kTextPadding, row.top, row.left + kTextPadding + icon->frameWidth, row.bottom);
            // Lit rows use the icon's second frame when it has one.
            m_imageList->DrawItemIcon(g, at, items[i].image, lit ? std::min(1, icon->frameCount - 1) : 0);
          }
        }
        const CRect button = EditButtonRect(row);
        if (!button.IsRectEmpty()) {
          // Frame 2 for the selected row, 1 while the pointer is on this row's button, else 0,
          // clamped to the frames the strip has.
          int frame = i == m_curSel ? 2 : (i == m_hoverItem && m_hoverButton ? 1 : 0);
          frame = std::min(frame, m_editFrames - 1);
          g.DrawImage(m_editImage, gfx::Rect(button.left, button.top, m_editWidth, m_editHeight), frame * m_editWidth,
                      0, m_editWidth, m_editHeight, gfx::UnitPixel);
        }
      }
      // The row under rename shows only its background: the editor covers the text.
      if (i == m_editItem) continue;
      // DrawTitle draws m_title, so each row's text is put there in turn; the control's own title
      // is restored after the loop.
      m_title = items[i].text;
      // A disabled list draws its text in grey.
      DrawTitle(mem, TextRect(row, items[i].image), m_enabled ? m_textColor : gfx::Color(0xFF808080u));
    }
    m_title = title;
  }
  BlitSlot(hdc, 0);
}

int DListBox::OnControlMouseMove(unsigned, CPoint pt) {
  const int row = HitRow(pt);
  const int onButton = row >= 0 && EditButtonRect(GetItemRect(row)).PtInRect(pt) ? 1 : 0;
  if (row != m_hoverItem || onButton != m_hoverButton) {
    m_hoverItem = row;
    m_hoverButton = onButton;
    Redraw();
  }
  // Returns 1 while the pointer is inside the list, even over empty space below the rows.
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int DListBox::OnControlLButtonDown(unsigned, CPoint pt) {
  m_pressedItem = HitRow(pt);
  // Whether the press landed on the row's edit image decides, at release, between opening the
  // editor and a plain click.
  m_pressedButton = m_pressedItem >= 0 && EditButtonRect(GetItemRect(m_pressedItem)).PtInRect(pt) ? 1 : 0;
  // A press outside the row under rename ends the rename.
  if (m_edit.IsShown() && m_pressedItem != m_editItem) HideEdit();
  // The hook runs only for presses on an enabled list, on a row's text area, and on a row that is
  // not under rename.
  if (m_pressedItem >= 0 && !m_pressedButton && m_pressedItem != m_editItem && m_enabled) OnRowPressed(m_pressedItem);
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int DListBox::OnControlLButtonUp(unsigned, CPoint pt) {
  const int pressed = m_pressedItem, onButton = m_pressedButton;
  m_pressedItem = -1;
  m_pressedButton = 0;
  const int row = HitRow(pt);
  // A click counts only when released on the row it was pressed on. The press state is cleared
  // first, so every release resets it.
  if (row < 0 || row != pressed || !m_enabled) return 0;
  // When both press and release are on the edit image, the row is selected directly (no 2) and the
  // editor opens.
  if (onButton && EditButtonRect(GetItemRect(row)).PtInRect(pt)) {
    m_curSel = row;
    ShowEdit(row);
    return 1;
  }
  // A click inside the row under rename leaves the editor open.
  if (row == m_editItem) return 1;
  HideEdit();
  OnRowClicked(row);
  return 1;
}

void DListBox::OnRowPressed(int) {}

void DListBox::OnRowClicked(int row) {
  m_curSel = row;
  Redraw();
  SendMessageW(NOTIFY_CLICKED, 0, 0);
}

int DListBox::OnControlLButtonDblClk(unsigned, CPoint pt) {
  const int row = HitRow(pt);
  if (row < 0 || !m_enabled) return 0;
  // A double click on a list without editing is consumed but does nothing.
  if (m_editable) {
    m_curSel = row;
    ShowEdit(row);
  }
  return 1;
}

int DListBox::OnControlRButtonDown(unsigned, CPoint pt) {
  m_rightItem = HitRow(pt);
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int DListBox::OnControlRButtonUp(unsigned, CPoint pt) {
  const int pressed = m_rightItem;
  m_rightItem = -1;
  const int row = HitRow(pt);
  // As with the left button, press and release must be on the same row; a release over empty space
  // sends nothing.
  if (row < 0 || row != pressed || !m_enabled) return 0;
  HideEdit();
  m_curSel = row;
  Redraw();
  SendMessageW(NOTIFY_RBUTTON_ITEM, static_cast<unsigned>(row), 0);
  return 1;
}

int DListBox::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  // Only plain F2, without modifier keys, opens the editor on the selected row; other keys go to
  // the panel.
  if (vk == kF2 && modifiers == 0 && m_editable && m_enabled) {
    ShowEdit();
    return 1;
  }
  return MPanel::OnControlKeyDown(vk, repeat, modifiers);
}

int DListBox::OnControlScroll(int bar, unsigned down, CPoint pt) {
  // The editor window does not move with the rows, so it is closed (storing its text) before
  // scrolling.
  HideEdit();
  return MPanel::OnControlScroll(bar, down, pt);
}

long DListBox::OnMessage(unsigned id, unsigned code, unsigned, long) {
  // The rows moved under an open editor.
  if ((id == kVerticalBarId || id == kHorizontalBarId) && code == NOTIFY_SCROLL) HideEdit();
  return 0;
}

int DListBox::SetControlFocus(int focus) {
  // Returns 0 whatever the panel returns.
  MPanel::SetControlFocus(focus);
  if (!focus) HideEdit();
  return 0;
}

void DListBox::SetControlRect(CRect rect) {
  // The editor was placed from the old rectangle, so it is closed before the resize; the cleared
  // update flag repaints the list at the new size.
  HideEdit();
  MPanel::SetControlRect(rect);
  SetUpdate(0, 0);
}

void DListBox::SetControlVisible(int visible) {
  MPanel::SetControlVisible(visible);
  if (!visible) HideEdit();
}

void DListBox::SetControlEnabled(int enabled) {
  MPanel::SetControlEnabled(enabled);
  if (!enabled) HideEdit();
  SetUpdate(0, 0);
}

void DListBox::OnEditChanged(EditWindow&) {
  // lParam carries the row under rename.
  SendMessageW(NOTIFY_EDIT_CHANGED, 0, m_editItem);
}

void DListBox::OnEditFocusLost(EditWindow&) {
  HideEdit();
}

int DListBox::OnEditKey(EditWindow&, unsigned vk) {
  // Enter stores the text and Escape discards it; both return 1 to mark the key as handled, and
  // any other key returns 0.
  if (vk == plat::VK_RETURN) {
    HideEdit();
    return 1;
  }
  if (vk == plat::VK_ESCAPE) {
    HideEdit(1);
    return 1;
  }
  return 0;
}

}  // namespace Tessel
