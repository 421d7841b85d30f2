// The events of the selected macro on the macro page: one row per key or button event or
// delay, with its sequence number, an event icon, the event text, its time value (editable in
// place by a double click on it) and a "more" button.  Rows are drawn from the first visible
// row (scroll position ÷ row height); the vertical scroll bar is child 1.
//
// Event types: 1 is not an event (GetEventCount skips it); 2/3 and 4/5 are press/release pairs;
// 4 to 12 take the second pair of icon frames.
//
// Notifications to the owner: 1 on a press in the control (wParam the row under the mouse, -1
// when none); 9 on a release over a row's "more" button, 2 elsewhere on a row; 5 on a
// right-button release over a row (wParam the row, which becomes the selection); 30 when the time
// editor opens; 29 when it closed with a changed value (lParam the edited row).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "tessel/controls/ValueEditWnd2.h"
#include "tessel/core/MImageList.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

struct RecordItem {
  CString text;
  int type = 0;
  int key = 0;
  int time = 0;
  CRect rect;  // relative to the control's top-left corner, as last drawn
};

class CRecordList : public MPanel, public ValueEditWnd2::Listener {
 public:
  static constexpr int kMinTime = 10;
  static constexpr int kMaxTime = 65535;

  CRecordList(MObject* parent, unsigned id, CRect rect, int visible);
  ~CRecordList() override;

  const wchar_t* GetClassNameW() override { return L"CRecordList"; }

  // Appends and scrolls to the end.  Returns the index.
  int AddString(CString text, int type, int key, int time);
  // index -1, past the end or an empty list appends; the scroll position stays.
  int InsertString(int index, CString text, int type, int key, int time);
  // The time value of the last row; false for an empty list.
  bool UpdateDelayTime(int value);
  // From the last row backwards every row of that type and key gets value; the walk ends with
  // the press row (type 2 for 3, 4 for 5) of the same key, which gets it too.
  void UpdateTimeStamp(int type, int key, int value);
  int GetRecrodTimeStamp(int index);
  void SetTimeStampSelect(int time);
  int GetTimeStampSelect() const { return m_selectTime; }
  void DeleteTimeStamp(int time);
  bool GetRecordInfo(int index, CString& text, int& type, int& key, int& time);
  void SetRecordInfo(int index, CString text, int type, int key, int time);
  // Text and key of every row with that time value and type.
  void SetRecordInfo(int time, int type, CString text, int key);
  // The rows themselves (valid until the list changes).
  std::vector<RecordItem*> GetRecordItems();
  int GetItemCount();
  int GetEventCount();
  // -1 clears the selection; an index past the end is refused.  Returns the selection.
  int SetCurSel(int index);
  int GetCurSel() const { return m_selected; }
  int DeleteItem(int index);
  int DeleteAllItems();
  void MoveTop(int index);
  void MoveBottom(int index);
  void SwapItem(int first, int second);

  void SetItemHeight(int height);
  int GetItemHeight() const { return m_rowHeight; }
  // Row background (2 frames) and "more" button (normal, hovered, selected); 1 on success.  The
  // event icons are the control's own skin image (SetImage).
  int SetItemImage(const wchar_t* file, int frameCount);
  int SetMoreImage(const wchar_t* file, int frameCount);
  void SetImageList(MImageList* list) { m_imageList = list; }
  void SetScaleValue(float scale);
  int GetHoverItem() const { return m_hover; }
  int GetFirstVisible() const { return m_first; }
  int GetEditItem() const { return m_editRow; }
  // A row's rectangle, its time cell and its "more" button in window coordinates (empty when
  // the row is not shown).
  CRect GetItemRect(int index);
  CRect GetTimeRect(int index);
  CRect GetMoreRect(int index);

  // Opens the time editor on the selected row (30).
  void ShowEdit();
  // Takes the typed time, clamped to 10..65535 (29 when it changed), and closes the editor;
  // without force nothing happens while the edited row is still the selected one.
  void HideEdit(int force);
  void SetEditText(CString text);
  CString GetEditText();
  ValueEditWnd2* GetEditWindow() const { return m_edit.get(); }

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
  int OnControlRButtonUp(unsigned flags, CPoint pt) override;
  int SetControlFocus(int focus) override;
  void SetControlRect(CRect rect) override;

  void OnValueEditChange(ValueEditWnd2* edit) override;
  void OnValueEditDone(ValueEditWnd2* edit, bool commit) override;

 private:
  int RowHeight() const;
  void UpdateRange(bool toEnd);
  void Layout();
  CRect TimeCell(const CRect& row) const;
  CRect MoreCell(const CRect& row) const;
  CRect IconCell(const CRect& row) const;
  int HitTest(CPoint pt);
  void CloseEdit(bool store);
  void Redraw();

  std::recursive_mutex m_itemsLock;
  std::vector<std::unique_ptr<RecordItem>> m_items;
  int m_rowHeight = 30;
  float m_scaleValue = 1.0f;
  int m_first = 0;
  int m_last = -1;
  int m_hover = -1;
  int m_selected = -1;
  int m_selectTime = -1;
  int m_editRow = -1;
  CString m_editText;
  gfx::Image* m_rowImage = nullptr;  // images from the window's cache
  int m_rowFrames = 2;
  int m_rowFrameWidth = 0;
  int m_rowFrameHeight = 0;
  gfx::Image* m_moreImage = nullptr;
  int m_moreFrames = 3;
  int m_moreFrameWidth = 0;
  int m_moreFrameHeight = 0;
  MImageList* m_imageList = nullptr;
  std::unique_ptr<ValueEditWnd2> m_edit;
};

}  // namespace Tessel
