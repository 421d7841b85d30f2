// The user's macros on the macro page: one row per macro with its name and an edit button,
// renamable in place.  Rows are drawn from the first visible row (scroll position ÷ row
// height); the vertical scroll bar is child 1.
//
// Notifications to the owner: 9 on a release over a row's edit button, 2 on a release elsewhere
// on a row (both wParam 0, lParam 0); 5 on a right-button release inside the control with the
// row under the mouse in wParam (-1 when none; it becomes the selection); 29 when a rename
// finished with a changed text (lParam the renamed row).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "tessel/controls/ValueEditWnd2.h"
#include "tessel/core/MImageList.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

class MacroList : public MPanel, public ValueEditWnd2::Listener {
 public:
  struct Row {
    CString text;
    int image = 0;
    long data = 0;
    CRect rect;  // relative to the control's top-left corner, as last drawn
  };

  MacroList(MObject* parent, unsigned id, CRect rect, int visible);
  ~MacroList() override;

  const wchar_t* GetClassNameW() override { return L"MacroList"; }

  int AddString(const wchar_t* text, int image);
  int AddString(const wchar_t* text, long data, int image);
  // index -1 (or past the end) appends.  Returns the new row's index.
  int InsertString(int index, const wchar_t* text, int image, long data);
  void SetItemData(int index, long data);
  long GetItemData(int index);
  int FindString(const wchar_t* text);
  int FindItemData(long data);
  int GetItemCount();
  CString GetItemText(int index);
  // 1 when the row exists.
  int ModifyItemString(int index, const wchar_t* text);

  // -1 clears the selection; an index past the end is refused.  Returns the selection.
  int SetCurSel(int index);
  int GetCurSel() const { return m_selected; }
  // Selects the first row with that data; its index, -1 when none has it.
  int SetCurData(long data);
  // The selected row's data; 0 when none is selected.
  int GetCurData();

  // 1 when the row existed.
  int DeleteItem(int index);
  int DeleteAllItems();
  void SwapItem(int first, int second);

  void SetItemHeight(int height);
  int GetItemHeight() const { return m_rowHeight; }
  // The row's rectangle in window coordinates (empty when the row is not shown).
  CRect GetItemRect(int index);
  // The edit button (frames: normal, hovered, selected); 1 on success.
  int SetEditImage(const wchar_t* file, int frameCount);
  void SetImageList(MImageList* list) { m_imageList = list; }
  void EnableShowEdit(int enable) { m_enableShowEdit = enable; }
  void SetScaleValue(float scale);
  int GetHoverItem() const { return m_hover; }
  int GetEditItem() const { return m_editRow; }
  int GetFirstVisible() const { return m_first; }

  // Opens the renamer over the selected row (when renaming is enabled).
  void ShowEdit();
  // Stores a changed name (29) and closes the renamer; the argument is not used.
  void HideEdit(int force);
  ValueEditWnd2* GetEditWindow() const { return m_edit.get(); }

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlRButtonUp(unsigned flags, CPoint pt) override;
  int SetControlFocus(int focus) override;
  void SetControlRect(CRect rect) override;

  void OnValueEditChange(ValueEditWnd2* edit) override;
  void OnValueEditDone(ValueEditWnd2* edit, bool commit) override;

 private:
  int RowHeight() const;
  void UpdateRange();
  void Layout();
  CRect EditButtonRect(const CRect& row) const;
  int HitTest(CPoint pt, bool* onButton);
  void CloseEdit(bool store);
  void Redraw();

  std::recursive_mutex m_rowsLock;
  std::vector<Row> m_rows;
  int m_rowHeight = 36;
  float m_scaleValue = 1.0f;
  int m_first = 0;
  int m_last = -1;
  int m_hover = -1;
  int m_selected = -1;
  int m_editRow = -1;
  int m_enableShowEdit = 1;
  gfx::Image* m_editImage = nullptr;  // from the window's cache
  int m_editFrameWidth = 0;
  int m_editFrameHeight = 0;
  int m_editFrames = 3;
  MImageList* m_imageList = nullptr;
  std::unique_ptr<ValueEditWnd2> m_edit;
};

}  // namespace Tessel
