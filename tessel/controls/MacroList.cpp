/*
 * Implements a scrolling list of text rows, each with item data, a lit background frame and an
 * optional edit button, plus an inline editor for renaming the selected row. Rows live in m_rows
 * under a recursive mutex. m_selected, m_hover and m_editRow are indices into m_rows that the
 * insert, delete and clear methods adjust. Layout derives the visible range from the scroll offset
 * and gives visible rows control-local rectangles; HitTest, GetItemRect and DrawControl all run it
 * first. ShowEdit places the editor over the selected row, and CloseEdit takes its text back.
 * CloseEdit stores the text and sends NOTIFY_EDIT_CLOSED only when it changed.
 */
#include "tessel/controls/MacroList.h"

#include <algorithm>

#include "platform/window/Edit.h"
#include "tessel/controls/ListRows.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MacroList);

namespace {

// Child id given to the inline editor.
constexpr unsigned kEditId = 0x7D11;

}  // namespace

MacroList::MacroList(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible) {
  SetTextColor(gfx::Color(0xFFB8D3EFu));
  // Two background frames: 0 for plain rows, 1 for hovered, selected or edited rows.
  m_frameCount = 2;
}

MacroList::~MacroList() {
  // Destroys the editor in the destructor body, before the MPanel base is torn down.
  m_edit.reset();
}

void MacroList::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

int MacroList::RowHeight() const {
  // Row height scaled by m_scaleValue and kept at least 1, so range and layout arithmetic never
  // use zero.
  return std::max(1, ListRows::Scaled(m_scaleValue, m_rowHeight));
}

void MacroList::UpdateRange() {
  // The scroll extent is rows times row height: 12 rows of 30 give 360.
  SetVirtualHeight(GetItemCount() * RowHeight());
}

void MacroList::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  UpdateRange();
}

void MacroList::Layout() {
  const int height = RowHeight();
  std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
  const int count = static_cast<int>(m_rows.size());
  // m_first and m_last are filled from the scroll offset, the control height and the row height.
  ListRows::VisibleRange(GetScrollOffset().y, m_rect.Height(), height, count, m_first, m_last);
  for (int i = 0; i < count; ++i) {
    Row& row = m_rows[static_cast<std::size_t>(i)];
    if (i < m_first || i > m_last) {
      row.rect = CRect();
    } else {
      const int top = (i - m_first) * height;
      // Visible rows stack from top 0 in control-local coordinates. The bottom is height - 1,
      // leaving a one-pixel line between rows. Rows outside the range get empty rects, so hit
      // tests miss them.
      row.rect = CRect(0, top, m_rect.Width(), top + height - 1);
    }
  }
}

CRect MacroList::EditButtonRect(const CRect& row) const {
  if (m_editImage == nullptr) return CRect();
  // The edit button sits 15 pixels inside the row's right edge, vertically centred; it is empty
  // without an image.
  const int right = row.right - 15;
  const int top = row.top + (row.Height() - m_editFrameHeight) / 2;
  return CRect(right - m_editFrameWidth, top, right, top + m_editFrameHeight);
}

int MacroList::AddString(const wchar_t* text, int image) {
  return InsertString(-1, text, image, 0);
}

int MacroList::AddString(const wchar_t* text, long data, int image) {
  return InsertString(-1, text, image, data);
}

int MacroList::InsertString(int index, const wchar_t* text, int image, long data) {
  Row row;
  row.text = text != nullptr ? text : L"";
  row.image = image;
  row.data = data;
  int at = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
    const int count = static_cast<int>(m_rows.size());
    // A negative or too-large index appends.
    at = index < 0 || index > count ? count : index;
    m_rows.insert(m_rows.begin() + at, std::move(row));
    // Indices at or after the insert point move down one. With row 3 selected, inserting at 2
    // selects row 4, which is the same row as before.
    if (m_selected >= at) ++m_selected;
    if (m_editRow >= at) ++m_editRow;
  }
  UpdateRange();
  Redraw();
  return at;
}

void MacroList::SetItemData(int index, long data) {
  std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
  if (index >= 0 && index < static_cast<int>(m_rows.size())) m_rows[static_cast<std::size_t>(index)].data = data;
}

long MacroList::GetItemData(int index) {
  return ListRows::ValueAt(m_rowsLock, m_rows, index, &Row::data, 0);
}

int MacroList::FindString(const wchar_t* text) {
  if (text == nullptr) return -1;
  std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    // Exact comparison; the first match wins.
    if (m_rows[i].text == text) return static_cast<int>(i);
  }
  return -1;
}

int MacroList::FindItemData(long data) {
  std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].data == data) return static_cast<int>(i);
  }
  return -1;
}

int MacroList::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
  return static_cast<int>(m_rows.size());
}

CString MacroList::GetItemText(int index) {
  return ListRows::ValueAt(m_rowsLock, m_rows, index, &Row::text, L"");
}

int MacroList::ModifyItemString(int index, const wchar_t* text) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return 0;
    m_rows[static_cast<std::size_t>(index)].text = text != nullptr ? text : L"";
  }
  Redraw();
  return 1;
}

int MacroList::SetCurSel(int index) {
  // -1 clears the selection. Other out-of-range values change nothing and return the current
  // selection.
  if (index < -1 || index >= GetItemCount()) return m_selected;
  if (index != m_selected) {
    // A pending rename is stored before the selection moves away from it.
    CloseEdit(true);
    m_selected = index;
    Redraw();
  }
  return m_selected;
}

int MacroList::SetCurData(long data) {
  const int index = FindItemData(data);
  if (index >= 0) SetCurSel(index);
  return index;
}

int MacroList::GetCurData() {
  if (m_selected < 0) return 0;
  // Item data is narrowed to int, and 0 also stands for no selection.
  return static_cast<int>(GetItemData(m_selected));
}

int MacroList::DeleteItem(int index) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return 0;
  }
  // The index check and the erase take the lock separately, so CloseEdit runs outside it. The
  // edited row's new text is discarded.
  if (index == m_editRow) CloseEdit(false);
  {
    std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
    m_rows.erase(m_rows.begin() + index);
  }
  ListRows::ShiftAfterDelete(m_selected, index);
  ListRows::ShiftAfterDelete(m_hover, index);
  ListRows::ShiftAfterDelete(m_editRow, index);
  UpdateRange();
  Redraw();
  return 1;
}

int MacroList::DeleteAllItems() {
  CloseEdit(false);
  {
    std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
    m_rows.clear();
  }
  m_selected = m_hover = m_editRow = -1;
  UpdateRange();
  Redraw();
  return 1;
}

void MacroList::SwapItem(int first, int second) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
    const int count = static_cast<int>(m_rows.size());
    // Invalid or equal indices are ignored.
    if (first < 0 || second < 0 || first >= count || second >= count || first == second) return;
    std::swap(m_rows[static_cast<std::size_t>(first)], m_rows[static_cast<std::size_t>(second)]);
  }
  // Only the rows move: m_selected keeps its index and so now names the other row.
  Redraw();
}

void MacroList::SetItemHeight(int height) {
  // Non-positive heights are ignored. The stored height is unscaled; RowHeight applies the scale.
  if (height <= 0) return;
  m_rowHeight = height;
  UpdateRange();
  Redraw();
}

CRect MacroList::GetItemRect(int index) {
  // Layout runs first so the rectangle reflects the current scroll offset. Rows out of view return
  // an empty rect.
  Layout();
  std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
  if (index < 0 || index >= static_cast<int>(m_rows.size())) return CRect();
  CRect r = m_rows[static_cast<std::size_t>(index)].rect;
  if (r.IsRectEmpty()) return r;
  // Shifts the local row rect to window coordinates.
  r.OffsetRect(m_rect.left, m_rect.top);
  return r;
}

int MacroList::SetEditImage(const wchar_t* file, int frameCount) {
  ImgResInfo* info = ListRows::CachedImage(m_manager, file, frameCount);
  if (info == nullptr) return 0;
  m_editImage = info->GetImage();
  m_editFrames = std::max(frameCount, 1);
  // The strip is split into m_editFrames equal frames side by side.
  m_editFrameWidth = static_cast<int>(m_editImage->GetWidth()) / m_editFrames;
  m_editFrameHeight = static_cast<int>(m_editImage->GetHeight());
  Redraw();
  return 1;
}

void MacroList::SetScaleValue(float scale) {
  // Non-positive scales fall back to 1.
  m_scaleValue = scale > 0 ? scale : 1.0f;
  UpdateRange();
  Redraw();
}

int MacroList::HitTest(CPoint pt, bool* onButton) {
  if (onButton != nullptr) *onButton = false;
  if (!m_rect.PtInRect(pt)) return -1;
  Layout();
  // Row rects are local, so the point is made local before testing.
  const CPoint local(pt.x - m_rect.left, pt.y - m_rect.top);
  std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
  const int row = ListRows::HitTest(m_rows, local, [](const Row& r) { return r.rect; });
  if (row >= 0 && onButton != nullptr) {
    *onButton = EditButtonRect(m_rows[static_cast<std::size_t>(row)].rect).PtInRect(local) != 0;
  }
  return row;
}

void MacroList::ShowEdit() {
  if (!m_enableShowEdit || m_manager == nullptr || m_manager->GetPaintWnd() == nullptr) return;
  const CRect row = GetItemRect(m_selected);
  if (row.IsRectEmpty()) return;
  // The editor is inset 15 pixels on the left, 4 top and bottom and 50 on the right, leaving the
  // edit button area uncovered.
  const CRect where(row.left + 15, row.top + 4, row.right - 50, row.bottom - 4);
  if (ListRows::PrepareEditor(m_edit, this, m_manager, plat::ES_AUTOHSCROLL, where, kEditId, GetGDIFont(), 0) ==
      nullptr) {
    return;
  }
  // m_editRow is set only after the editor exists, so a failed prepare leaves no row marked as
  // editing.
  m_editRow = m_selected;
  m_edit->SetText(GetItemText(m_selected));
  m_edit->ShowAt(where, m_enabled != 0);
  Redraw();
}

void MacroList::CloseEdit(bool store) {
  const int row = m_editRow;
  CString text;
  const bool shown = ListRows::TakeEditorText(m_edit, text);
  // Cleared before any early return, so no stale edit row survives even when the editor was not
  // shown.
  m_editRow = -1;
  if (!shown) return;
  Redraw();
  // Nothing is stored for a discard, a row that no longer exists, or unchanged text.
  if (!store || row < 0 || row >= GetItemCount() || text == GetItemText(row)) return;
  {
    std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
    m_rows[static_cast<std::size_t>(row)].text = text;
  }
  // The edited row's index goes in lParam.
  SendMessageW(NOTIFY_EDIT_CLOSED, 0, row);
}

void MacroList::HideEdit(int) {
  CloseEdit(true);
}

void MacroList::OnValueEditChange(ValueEditWnd2*) {}

void MacroList::OnValueEditDone(ValueEditWnd2*, bool commit) {
  CloseEdit(commit);
}

int MacroList::SetControlFocus(int focus) {
  // Losing focus commits the rename.
  if (!focus) CloseEdit(true);
  return MPanel::SetControlFocus(focus);
}

int MacroList::OnControlMouseMove(unsigned, CPoint pt) {
  const int hover = HitTest(pt, nullptr);
  if (hover != m_hover) {
    m_hover = hover;
    Redraw();
  }
  return hover >= 0 ? 1 : 0;
}

int MacroList::OnControlLButtonDown(unsigned, CPoint pt) {
  const int row = HitTest(pt, nullptr);
  if (row < 0) return 0;
  // A press on the row being edited keeps the editor open; a press on any other row commits it
  // first. Selecting by press sends no notification.
  if (row != m_editRow) CloseEdit(true);
  m_selected = row;
  Redraw();
  return 1;
}

int MacroList::OnControlLButtonUp(unsigned, CPoint pt) {
  bool onButton = false;
  const int row = HitTest(pt, &onButton);
  if (row < 0) return 0;
  // The row is not passed; NOTIFY_SECONDARY marks a release on the edit button.
  SendMessageW(onButton ? NOTIFY_SECONDARY : NOTIFY_CLICKED, 0, 0);
  return 1;
}

int MacroList::OnControlRButtonUp(unsigned, CPoint pt) {
  if (!m_rect.PtInRect(pt)) return 0;
  // A right click inside the control but on no row gives -1. That clears the selection and is sent
  // as the row.
  const int row = HitTest(pt, nullptr);
  m_hover = row;
  if (row != m_selected) {
    CloseEdit(true);
    m_selected = row;
    Redraw();
  }
  SendMessageW(NOTIFY_RBUTTON_ITEM, static_cast<unsigned>(row), 0);
  return 1;
}

void MacroList::DrawControl(HDC& hdc, CRect) {
  const int width = m_rect.Width();
  // A control with no area draws nothing, not even the blit.
  if (width <= 0 || m_rect.Height() <= 0) return;
  if (!GetUpdate()) {
    Layout();
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    gfx::Graphics g(mem);
    g.SetTextRenderingHint(m_textHint);
    gfx::StringFormat format(gfx::StringFormatFlagsNoWrap);
    format.SetAlignment(gfx::StringAlignmentNear);
    format.SetLineAlignment(gfx::StringAlignmentCenter);
    const gfx::Font font = GetFont();
    const int height = RowHeight();
    std::lock_guard<std::recursive_mutex> guard(m_rowsLock);
    for (int i = m_first; i <= m_last; ++i) {
      const Row& row = m_rows[static_cast<std::size_t>(i)];
      // Hovered, selected and edited rows all use the lit frame.
      const bool lit = i == m_hover || i == m_selected || i == m_editRow;
      if (m_image != nullptr && m_frameWidth > 0) {
        const int frame = lit && m_frameCount > 1 ? 1 : 0;
        g.DrawImage(m_image, gfx::Rect(row.rect.left, row.rect.top, row.rect.Width(), row.rect.Height()),
                    frame * m_frameWidth, 0, m_frameWidth, m_frameHeight, gfx::UnitPixel);
      }
      if (i == m_editRow) continue;  // the renamer covers the rest
      if (m_editImage != nullptr) {
        const CRect button = EditButtonRect(row.rect);
        // The selected row uses button frame 2, or the last frame of a shorter strip.
        const int frame = i == m_selected ? std::min(2, m_editFrames - 1) : 0;
        g.DrawImage(m_editImage, gfx::Rect(button.left, button.top, button.Width(), button.Height()),
                    frame * m_editFrameWidth, 0, m_editFrameWidth, m_editFrameHeight, gfx::UnitPixel);
      }
      // Text starts 15 pixels in and is 50 pixels narrower than the row, like the editor's box. It
      // does not wrap and is vertically centred in the row.
      g.DrawString(row.text.c_str(), -1, &font,
                   gfx::RectF(15, static_cast<gfx::REAL>(row.rect.top), static_cast<gfx::REAL>(width - 50),
                              static_cast<gfx::REAL>(height)),
                   &format, &m_textBrush);
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
