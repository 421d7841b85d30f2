/*
 * Holds the rows as heap-allocated RecordItem objects in m_items under a recursive mutex that
 * every accessor takes. Each change to the rows ends with UpdateRange, for the scroll height, and
 * Redraw. Layout turns the scroll offset into the visible range m_first..m_last and gives each
 * shown row a control-relative rectangle, which HitTest, the Get*Rect methods and DrawControl all
 * read. Selection, hover and the edited row are plain indices, so inserts, deletes and moves must
 * keep them in step. The time editor is created by ShowEdit, and only CloseEdit writes typed
 * values back.
 */
#include "tessel/controls/CRecordList.h"

#include <algorithm>
#include <cwchar>

#include "platform/os/Format.h"
#include "platform/window/Edit.h"
#include "tessel/controls/ListRows.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CRecordList);

namespace {

// Control id given to the time editor window.
constexpr unsigned kEditId = 0x7D12;
// At most nine digits can be typed, so the value always fits a long before it is clamped to
// kMinTime..kMaxTime.
constexpr int kEditLimit = 9;

using ListRows::CachedImage;
using ListRows::Scaled;

}  // namespace

CRecordList::CRecordList(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible) {
  // The event-icon skin strip holds four frames: plain, marked, and the same pair for types 4 to
  // 12.
  m_frameCount = 4;
}

CRecordList::~CRecordList() {
  // Destroys the editor in the destructor body, so it goes while the rest of the control is still
  // intact.
  m_edit.reset();
}

void CRecordList::Redraw() {
  // Marks the cached bitmap stale so the next DrawControl repaints it instead of only blitting it.
  SetUpdate(0, 0);
  UpdateControl(1);
}

int CRecordList::RowHeight() const {
  // Never returns less than 1, so the row count times the height and the visible-range arithmetic
  // always work with a positive height.
  return std::max(1, Scaled(m_scaleValue, m_rowHeight));
}

void CRecordList::UpdateRange(bool toEnd) {
  // The scrollable height is the row count times the row height; for example, 12 rows of 30 give
  // 360.
  SetVirtualHeight(GetItemCount() * RowHeight());
  if (toEnd && m_scrollV != nullptr) {
    m_scrollV->SetPosition(m_scrollV->GetRange());
    m_scrollV->UpdateControl(0);
  }
}

void CRecordList::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  // A resize changes how many rows fit, so the virtual height is given again after the base class
  // takes the new rectangle.
  SetVirtualHeight(GetItemCount() * RowHeight());
}

void CRecordList::Layout() {
  const int height = RowHeight();
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  const int count = static_cast<int>(m_items.size());
  // Layout needs the lock because it walks every row; the recursive mutex lets callers that
  // already hold it call in again.
  ListRows::VisibleRange(GetScrollOffset().y, m_rect.Height(), height, count, m_first, m_last);
  for (int i = 0; i < count; ++i) {
    RecordItem& item = *m_items[static_cast<std::size_t>(i)];
    // Hidden rows get an empty rectangle, which HitTest and GetItemRect treat as not shown.
    if (i < m_first || i > m_last) {
      item.rect = CRect();
    } else {
      // Rows are stacked from the first visible one at the control's top; with height 30 and
      // m_first 3, row 4 starts at 30.
      const int top = (i - m_first) * height;
      item.rect = CRect(0, top, m_rect.Width(), top + height);
    }
  }
}

CRect CRecordList::TimeCell(const CRect& row) const {
  // The time column starts 220 scaled pixels in and is 100 wide; at scale 1.5 that is x 330 to
  // 480.
  const int left = Scaled(m_scaleValue, 220);
  return CRect(left, row.top, left + Scaled(m_scaleValue, 100), row.bottom);
}

CRect CRecordList::MoreCell(const CRect& row) const {
  // With no "more" image the cell is empty, so a release anywhere on the row counts as a plain
  // click.
  if (m_moreImage == nullptr) return CRect();
  // Right-aligned clear of the scroll bar plus 10 pixels, and centred vertically on the row.
  const int right = row.right - m_scrollThickness - 10;
  const int top = row.top + (row.Height() - m_moreFrameHeight) / 2;
  return CRect(right - m_moreFrameWidth, top, right, top + m_moreFrameHeight);
}

CRect CRecordList::IconCell(const CRect& row) const {
  // Placed at 65 scaled pixels and centred vertically; the size is one icon frame.
  if (m_image == nullptr) return CRect();
  const int left = Scaled(m_scaleValue, 65);
  const int top = row.top + (row.Height() - m_frameHeight) / 2;
  return CRect(left, top, left + m_frameWidth, top + m_frameHeight);
}

int CRecordList::AddString(CString text, int type, int key, int time) {
  auto item = std::make_unique<RecordItem>();
  item->text = std::move(text);
  item->type = type;
  item->key = key;
  item->time = time;
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.push_back(std::move(item));
    index = static_cast<int>(m_items.size()) - 1;
  }
  // Unlike InsertString, appending scrolls to the end so the new row is visible.
  UpdateRange(true);
  Redraw();
  return index;
}

int CRecordList::InsertString(int index, CString text, int type, int key, int time) {
  auto item = std::make_unique<RecordItem>();
  item->text = std::move(text);
  item->type = type;
  item->key = key;
  item->time = time;
  int at = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    const int count = static_cast<int>(m_items.size());
    // An out-of-range index appends; with 3 rows, index 5 or -1 gives 3.
    at = index < 0 || index > count ? count : index;
    m_items.insert(m_items.begin() + at, std::move(item));
    // Indices at or after the insertion point move down one, so the same row stays selected or
    // edited; a value of -1 is never shifted.
    if (m_selected >= at) ++m_selected;
    if (m_editRow >= at) ++m_editRow;
  }
  UpdateRange(false);
  Redraw();
  return at;
}

bool CRecordList::UpdateDelayTime(int value) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (m_items.empty()) return false;
    m_items.back()->time = value;
  }
  Redraw();
  return true;
}

void CRecordList::UpdateTimeStamp(int type, int key, int value) {
  // Maps a release type to its press type (3 to 2, 5 to 4); any other type has no press type, so
  // the walk covers the whole list.
  const int pressType = type == 3 ? 2 : (type == 5 ? 4 : 0);
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
      RecordItem& item = **it;
      if (item.key != key) continue;
      if (item.type == type) item.time = value;
      if (pressType != 0 && item.type == pressType) {
        item.time = value;
        break;
      }
    }
  }
  Redraw();
}

int CRecordList::GetRecrodTimeStamp(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
  return m_items[static_cast<std::size_t>(index)]->time;
}

void CRecordList::SetTimeStampSelect(int time) {
  m_selectTime = time;
  Redraw();
}

void CRecordList::DeleteTimeStamp(int time) {
  // Closes the editor without storing first, because the edited row may be one of those removed.
  CloseEdit(false);
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.erase(
        std::remove_if(m_items.begin(), m_items.end(), [time](const auto& item) { return item->time == time; }),
        m_items.end());
  }
  // Removal shifts indices unpredictably, so hover and selection are dropped rather than adjusted.
  m_hover = m_selected = -1;
  UpdateRange(false);
  Redraw();
}

bool CRecordList::GetRecordInfo(int index, CString& text, int& type, int& key, int& time) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
  const RecordItem& item = *m_items[static_cast<std::size_t>(index)];
  text = item.text;
  type = item.type;
  key = item.key;
  time = item.time;
  return true;
}

void CRecordList::SetRecordInfo(int index, CString text, int type, int key, int time) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    RecordItem& item = *m_items[static_cast<std::size_t>(index)];
    item.text = std::move(text);
    item.type = type;
    item.key = key;
    item.time = time;
  }
  Redraw();
}

void CRecordList::SetRecordInfo(int time, int type, CString text, int key) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (auto& item : m_items) {
      if (item->time == time && item->type == type) {
        item->text = text;
        item->key = key;
      }
    }
  }
  Redraw();
}

std::vector<RecordItem*> CRecordList::GetRecordItems() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  std::vector<RecordItem*> items;
  items.reserve(m_items.size());
  for (auto& item : m_items) items.push_back(item.get());
  return items;
}

int CRecordList::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(m_items.size());
}

int CRecordList::GetEventCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(
      std::count_if(m_items.begin(), m_items.end(), [](const auto& item) { return item->type != 1; }));
}

int CRecordList::SetCurSel(int index) {
  // -1 is accepted and clears the selection; any other out-of-range value leaves the selection
  // unchanged.
  if (index < -1 || index >= GetItemCount()) return m_selected;
  if (index != m_selected) {
    m_selected = index;
    // Closes the editor, storing its text, only when it was open on a row other than the new
    // selection.
    HideEdit(0);
    Redraw();
  }
  return m_selected;
}

int CRecordList::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return 0;
  // Discards the editor only when its own row goes; an editor on another row stays open and its
  // index is shifted below.
  if (index == m_editRow) CloseEdit(false);
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.erase(m_items.begin() + index);
  }
  ListRows::ShiftAfterDelete(m_selected, index);
  ListRows::ShiftAfterDelete(m_hover, index);
  ListRows::ShiftAfterDelete(m_editRow, index);
  UpdateRange(false);
  Redraw();
  return 1;
}

int CRecordList::DeleteAllItems() {
  CloseEdit(false);
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.clear();
  }
  m_hover = m_selected = m_editRow = -1;
  m_selectTime = -1;
  UpdateRange(false);
  Redraw();
  return 1;
}

void CRecordList::MoveTop(int index) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index <= 0 || index >= static_cast<int>(m_items.size())) return;
    // Moves one row to the front; for example, index 3 of [a,b,c,d,e] gives [d,a,b,c,e]. Index 0
    // is already at the top and is left alone.
    std::rotate(m_items.begin(), m_items.begin() + index, m_items.begin() + index + 1);
  }
  CloseEdit(false);
  Redraw();
}

void CRecordList::MoveBottom(int index) {
  int last = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    // Moves one row to the end; for example, index 1 of [a,b,c,d,e] gives [a,c,d,e,b]. The
    // selection then follows it to the last index.
    std::rotate(m_items.begin() + index, m_items.begin() + index + 1, m_items.end());
    last = static_cast<int>(m_items.size()) - 1;
  }
  CloseEdit(false);
  m_selected = last;
  Redraw();
}

void CRecordList::SwapItem(int first, int second) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    const int count = static_cast<int>(m_items.size());
    if (first < 0 || second < 0 || first >= count || second >= count || first == second) return;
    std::swap(m_items[static_cast<std::size_t>(first)], m_items[static_cast<std::size_t>(second)]);
  }
  Redraw();
}

void CRecordList::SetItemHeight(int height) {
  if (height <= 0) return;
  m_rowHeight = height;
  UpdateRange(false);
  Redraw();
}

int CRecordList::SetItemImage(const wchar_t* file, int frameCount) {
  ImgResInfo* info = CachedImage(m_manager, file, frameCount);
  if (info == nullptr) return 0;
  m_rowImage = info->GetImage();
  // A frame count of zero or less is treated as one. The frame width is the image width divided by
  // the frame count, so 200 pixels with 2 frames gives 100.
  m_rowFrames = std::max(frameCount, 1);
  m_rowFrameWidth = static_cast<int>(m_rowImage->GetWidth()) / m_rowFrames;
  m_rowFrameHeight = static_cast<int>(m_rowImage->GetHeight());
  Redraw();
  return 1;
}

int CRecordList::SetMoreImage(const wchar_t* file, int frameCount) {
  ImgResInfo* info = CachedImage(m_manager, file, frameCount);
  if (info == nullptr) return 0;
  m_moreImage = info->GetImage();
  m_moreFrames = std::max(frameCount, 1);
  m_moreFrameWidth = static_cast<int>(m_moreImage->GetWidth()) / m_moreFrames;
  m_moreFrameHeight = static_cast<int>(m_moreImage->GetHeight());
  Redraw();
  return 1;
}

void CRecordList::SetScaleValue(float scale) {
  // A non-positive scale falls back to 1 so the scaled sizes stay positive.
  m_scaleValue = scale > 0 ? scale : 1.0f;
  UpdateRange(false);
  Redraw();
}

CRect CRecordList::GetItemRect(int index) {
  // Lays the rows out first so the rectangle matches the current scroll position.
  Layout();
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return CRect();
  CRect r = m_items[static_cast<std::size_t>(index)]->rect;
  // Turns the control-relative rectangle into window coordinates; an empty rectangle is returned
  // unchanged so callers can test it.
  if (!r.IsRectEmpty()) r.OffsetRect(m_rect.left, m_rect.top);
  return r;
}

CRect CRecordList::GetTimeRect(int index) {
  CRect row = GetItemRect(index);
  if (row.IsRectEmpty()) return row;
  // The cell helpers work in control-relative coordinates, so the row is shifted back before the
  // cell is computed and forward again afterwards.
  row.OffsetRect(-m_rect.left, -m_rect.top);
  CRect cell = TimeCell(row);
  cell.OffsetRect(m_rect.left, m_rect.top);
  return cell;
}

CRect CRecordList::GetMoreRect(int index) {
  CRect row = GetItemRect(index);
  if (row.IsRectEmpty()) return row;
  row.OffsetRect(-m_rect.left, -m_rect.top);
  CRect cell = MoreCell(row);
  if (!cell.IsRectEmpty()) cell.OffsetRect(m_rect.left, m_rect.top);
  return cell;
}

int CRecordList::HitTest(CPoint pt) {
  if (!m_rect.PtInRect(pt)) return -1;
  Layout();
  const CPoint local(pt.x - m_rect.left, pt.y - m_rect.top);
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return ListRows::HitTest(m_items, local, [](const auto& item) { return item->rect; });
}

void CRecordList::ShowEdit() {
  // Nothing opens without a paint window. A cell that is empty because nothing is selected, or the
  // selected row is scrolled out of view, also stops it.
  if (m_manager == nullptr || m_manager->GetPaintWnd() == nullptr) return;
  const CRect cell = GetTimeRect(m_selected);
  if (cell.IsRectEmpty()) return;
  // Inset 4 pixels top and bottom so the editor sits inside the row.
  const CRect where(cell.left, cell.top + 4, cell.right, cell.bottom - 4);
  if (ListRows::PrepareEditor(m_edit, this, m_manager, plat::ES_AUTOHSCROLL | plat::ES_NUMBER, where, kEditId,
                              GetGDIFont(), kEditLimit) == nullptr) {
    return;
  }
  // Sets the edited row before showing, so DrawControl stops painting that row's time under the
  // editor.
  m_editRow = m_selected;
  m_editText = plat::FormatW(L"%d", GetRecrodTimeStamp(m_selected));
  m_edit->SetText(m_editText);
  m_edit->ShowAt(where, m_enabled != 0);
  SendMessageW(NOTIFY_EDIT_OPENED, 0, 0);
}

void CRecordList::CloseEdit(bool store) {
  // Captures the row before m_editRow is cleared, because clearing happens even when no editor is
  // shown.
  const int row = m_editRow;
  CString text;
  const bool shown = ListRows::TakeEditorText(m_edit, text);
  m_editRow = -1;
  if (!shown) return;
  m_editText = text;
  if (!store || row < 0 || row >= GetItemCount()) return;
  // Text that is not a number parses as 0 and is clamped up. For example, "5" becomes 10 and
  // "70000" becomes 65535.
  const long typed = std::wcstol(text.c_str(), nullptr, 10);
  const int value = static_cast<int>(std::clamp<long>(typed, kMinTime, kMaxTime));
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    RecordItem& item = *m_items[static_cast<std::size_t>(row)];
    // An unchanged value returns before the notification, so 29 is sent only for real edits.
    if (item.time == value) return;
    item.time = value;
  }
  SendMessageW(NOTIFY_EDIT_CLOSED, 0, row);
  Redraw();
}

void CRecordList::HideEdit(int force) {
  // Without force the editor stays open while its row is still the selected one, so callers can
  // use it after any selection change.
  if (!force && m_editRow == m_selected) return;
  CloseEdit(true);
}

void CRecordList::SetEditText(CString text) {
  m_editText = std::move(text);
  // Also updates a visible editor; either way the text is kept for GetEditText once the editor is
  // gone.
  if (m_edit && m_edit->IsShown()) m_edit->SetText(m_editText);
}

CString CRecordList::GetEditText() {
  if (m_edit && m_edit->IsShown()) return m_edit->GetText();
  return m_editText;
}

void CRecordList::OnValueEditChange(ValueEditWnd2*) {}

void CRecordList::OnValueEditDone(ValueEditWnd2*, bool commit) {
  CloseEdit(commit);
}

int CRecordList::SetControlFocus(int focus) {
  // Losing focus always closes the editor and stores what was typed.
  if (!focus) HideEdit(1);
  return MPanel::SetControlFocus(focus);
}

int CRecordList::OnControlMouseMove(unsigned, CPoint pt) {
  const int hover = HitTest(pt);
  if (hover != m_hover) {
    m_hover = hover;
    Redraw();
  }
  // Returns 1 only while the pointer is over a row.
  return hover >= 0 ? 1 : 0;
}

int CRecordList::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_rect.PtInRect(pt)) return 0;
  const int row = HitTest(pt);
  m_hover = row;
  // The press is reported even on empty space, where the row is -1. Only a hit on a row moves the
  // selection.
  SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(row), 0);
  if (row >= 0 && row != m_selected) {
    m_selected = row;
    HideEdit(0);
    Redraw();
  }
  return 1;
}

int CRecordList::OnControlLButtonUp(unsigned, CPoint pt) {
  const int row = HitTest(pt);
  if (row < 0) return 0;
  const CRect more = GetMoreRect(row);
  // A release inside the "more" button sends the secondary notification; anywhere else on a row
  // sends a click.
  SendMessageW(more.PtInRect(pt) ? NOTIFY_SECONDARY : NOTIFY_CLICKED, 0, 0);
  return 1;
}

int CRecordList::OnControlLButtonDblClk(unsigned flags, CPoint pt) {
  const int row = HitTest(pt);
  if (row < 0) return 0;
  // A double click on an unselected row first acts as a press so the editor opens on that row.
  if (row != m_selected) OnControlLButtonDown(flags, pt);
  // The editor opens only when the double click lands in the time column.
  if (GetTimeRect(row).PtInRect(pt)) ShowEdit();
  return 1;
}

int CRecordList::OnControlRButtonUp(unsigned, CPoint pt) {
  const int row = HitTest(pt);
  if (row < 0) return 0;
  if (row != m_selected) {
    m_selected = row;
    HideEdit(0);
    Redraw();
  }
  SendMessageW(NOTIFY_RBUTTON_ITEM, static_cast<unsigned>(row), 0);
  return 1;
}

void CRecordList::DrawControl(HDC& hdc, CRect) {
  const int width = m_rect.Width();
  if (width <= 0 || m_rect.Height() <= 0) return;
  // When the cache is still valid the rows are not repainted, and the last bitmap is only blitted.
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
    const float s = m_scaleValue;
    auto text = [&](const CString& t, int x, int y, int w, int h) {
      g.DrawString(t.c_str(), -1, &font,
                   gfx::RectF(static_cast<gfx::REAL>(x), static_cast<gfx::REAL>(y), static_cast<gfx::REAL>(w),
                              static_cast<gfx::REAL>(h)),
                   &format, &m_textBrush);
    };
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (int i = m_first; i <= m_last; ++i) {
      const RecordItem& item = *m_items[static_cast<std::size_t>(i)];
      const CRect& r = item.rect;
      // A row is marked when it is selected or its time equals the value set by
      // SetTimeStampSelect.
      const bool marked = i == m_selected || item.time == m_selectTime;
      if (m_rowImage != nullptr) {
        // The second background frame is used for hover or selection, and only when the strip has
        // at least two frames.
        const int frame = (i == m_hover || i == m_selected) && m_rowFrames > 1 ? 1 : 0;
        g.DrawImage(m_rowImage, gfx::Rect(r.left, r.top, r.Width(), r.Height()), frame * m_rowFrameWidth, 0,
                    m_rowFrameWidth, m_rowFrameHeight, gfx::UnitPixel);
      }
      // Row numbers are shown from 1.
      text(plat::FormatW(L"%d", i + 1), Scaled(s, 15), r.top, 50, r.Height());
      if (m_image != nullptr && m_frameWidth > 0) {
        // Types 4 to 12 start at frame 2 and marking adds 1, clamped to the last frame. For
        // example, a marked type 5 row uses frame 3, and an unmarked type 2 row uses frame 0.
        const int frame = std::min((item.type >= 4 && item.type <= 12 ? 2 : 0) + (marked ? 1 : 0), m_frameCount - 1);
        const CRect icon = IconCell(r);
        g.DrawImage(m_image, gfx::Rect(icon.left, icon.top, icon.Width(), icon.Height()), frame * m_frameWidth, 0,
                    m_frameWidth, m_frameHeight, gfx::UnitPixel);
      }
      text(item.text, 130, r.top, 90, r.Height());
      // The edited row's time is left blank so the editor's text is not drawn over it.
      if (i != m_editRow) {
        const CRect cell = TimeCell(r);
        text(plat::FormatW(L"%d", item.time), cell.left, r.top, cell.Width(), r.Height());
      }
      if (m_moreImage != nullptr) {
        const CRect more = MoreCell(r);
        // A marked row uses frame 2, or the last frame when the strip is shorter; other rows use
        // frame 0.
        const int frame = marked ? std::min(2, m_moreFrames - 1) : 0;
        g.DrawImage(m_moreImage, gfx::Rect(more.left, more.top, more.Width(), more.Height()), frame * m_moreFrameWidth,
                    0, m_moreFrameWidth, m_moreFrameHeight, gfx::UnitPixel);
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
