// A list of text rows, each with a data value and an optional icon (index into an MImageList),
// that can be renamed in place.  Rows are drawn in code over the control's skin image (a strip
// of 2: normal, hovered or selected, stretched over each row; without it the selected row is
// tinted in the accent colour); the text uses the control's font, colour and horizontal
// alignment.  With in-place editing enabled each row shows the edit image (a strip: normal,
// hovered, selected) at its right end.
//
// Mouse and keys: a click on a row selects it and sends 2; a click on a row's edit image, a
// double click on a row or F2 opens the rename editor on that row (no 2).  A right button
// released over a row selects it and sends 5 with the row in wParam; over empty space nothing.
// The rename ends on Enter, when the editor loses the focus or the list is hidden, disabled or
// changed; a changed, non-empty text is stored and 29 is sent with the row in lParam.  Escape
// and an emptied text keep the row's text and send nothing.
#pragma once

#include <mutex>
#include <vector>

#include "tessel/controls/EditWindow.h"
#include "tessel/core/MImageList.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

class DListBox : public MPanel, public EditWindowOwner {
 public:
  static constexpr int kDefaultItemHeight = 30;

  struct Item {
    CString text;
    long data = 0;
    int image = -1;
  };

  DListBox(MObject* parent, unsigned id, CRect rect, int visible);
  ~DListBox() override;

  // Appends a row; its index.
  int AddString(const wchar_t* text, long data = 0, int image = -1);
  // index -1 (or past the end) appends; the new row's index.
  int InsertString(int index, const wchar_t* text, long data = 0, int image = -1);
  // 1 when the row existed.  The selection follows the rows it pointed at (-1 when its row went).
  int DeleteItem(int index);
  int DeleteAllItems();
  int GetItemCount();
  // -1 clears the selection; another index outside the rows is refused.  Returns the selection.
  int SetCurSel(int index);
  int GetCurSel();
  // Selects the first row with that data; the selection is unchanged when none has it.  Returns
  // the selected row (-1 when none).
  int SetCurData(long data);
  // The selected row's data; 0 when none is selected.
  long GetCurData();
  CString GetItemText(int index);
  long GetItemData(int index);
  // 1 when the row exists.
  int SetItemText(int index, const wchar_t* text);
  int SetItemData(int index, long data);
  int FindItemData(long data);
  int FindString(const wchar_t* text);
  void SetItemHeight(int height);
  int GetItemHeight() const { return m_itemHeight; }
  // The row as drawn now, window coordinates (empty out of range).
  CRect GetItemRect(int index);
  int SetEditImage(const wchar_t* file, int frameCount);
  void SetImageList(MImageList* list);
  void EnableShowEdit(int enable);
  int IsShowEditEnabled() const { return m_editable; }
  void SetSelectColor(gfx::Color color);

  // Renames the selected row (nothing without a selection or with editing disabled).
  void ShowEdit();
  void ShowEdit(int index);
  // Ends the rename: cancel 0 stores a changed, non-empty text and sends 29; 1 keeps the row.
  void HideEdit(int cancel = 0);
  int IsEditShown() const { return m_edit.IsShown() ? 1 : 0; }
  // The row under rename, -1 when none.
  int GetEditItem() const { return m_editItem; }
  EditWindow& GetEditWindow() { return m_edit; }
  int GetHoverItem() const { return m_hoverItem; }

  // ---- MControl / MPanel ----
  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
  int OnControlRButtonDown(unsigned flags, CPoint pt) override;
  int OnControlRButtonUp(unsigned flags, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
  int OnControlScroll(int bar, unsigned down, CPoint pt) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  int SetControlFocus(int focus) override;
  void SetControlRect(CRect rect) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;

  // ---- EditWindowOwner ----
  void OnEditChanged(EditWindow& edit) override;
  void OnEditFocusLost(EditWindow& edit) override;
  int OnEditKey(EditWindow& edit, unsigned vk) override;

 protected:
  // A left press on a row (not on its edit image); nothing here.
  virtual void OnRowPressed(int row);
  // A left click on a row (not on its edit image): selects it and sends 2.
  virtual void OnRowClicked(int row);
  void Redraw();
  int m_curSel = -1;

 private:
  // Row at a window point, -1 for none.
  int HitRow(CPoint pt);
  // The edit image's rectangle in a row rectangle.
  CRect EditButtonRect(const CRect& row) const;
  CRect TextRect(const CRect& row, int image) const;
  void UpdateVirtualHeight();

  std::recursive_mutex m_itemsLock;
  std::vector<Item> m_items;
  int m_itemHeight = kDefaultItemHeight;
  int m_hoverItem = -1;
  int m_hoverButton = 0;
  int m_pressedItem = -1;
  int m_pressedButton = 0;
  int m_rightItem = -1;
  int m_editable = 0;
  int m_editItem = -1;
  gfx::Image* m_editImage = nullptr;
  int m_editFrames = 1;
  int m_editWidth = 0;
  int m_editHeight = 0;
  MImageList* m_imageList = nullptr;
  gfx::Color m_selectColor{0xFF49FFE6u};
  EditWindow m_edit;
};

}  // namespace Tessel
