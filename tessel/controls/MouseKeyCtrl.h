// The table of the mouse's buttons beside the mouse picture: one row per button with its name
// and the description of its current assignment.  Every size is multiplied by the scale value.
//
// Notifications to the owner (lParam 0): 1 on a press inside the control with the row under the
// mouse in wParam (-1 when none, which also clears the selection); 2 on a release while a row is
// selected, likewise.
#pragma once

#include <mutex>
#include <vector>

#include "tessel/core/MPanel.h"

namespace Tessel {

class MouseKeyCtrl : public MPanel {
 public:
  struct Item {
    CString name;
    CString description;
    int keyValue = 0;
    CRect row;  // relative to the control's top-left corner, as last drawn
  };

  static constexpr int kRowHeight = 27;
  static constexpr int kRowGap = 5;

  MouseKeyCtrl(MObject* parent, unsigned id, CRect rect, int visible);

  const wchar_t* GetClassNameW() override { return L"MouseKeyCtrl"; }

  int AddItem(CString name, CString description, int keyValue);
  void DeleteAllItems();
  void SetSelectItem(int index);
  int GetSelectItem() const { return m_selected; }
  int GetItemCount();
  // The row's name.
  void SetItemText(int index, CString name);
  // The description of the first row with that key value; always redraws.  Returns 1.
  int SetItemKeyDesc(int keyValue, CString description);
  CString GetItemKeyDesc(int index);
  int GetItemKeyValue(int index);
  CString GetItemKeyName(int index);
  void SetScaleValue(float scale);
  int GetHoverItem() const { return m_hover; }

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 private:
  CRect RowOf(int index, int width) const;
  int HitTest(CPoint pt);
  void Redraw();

  std::recursive_mutex m_itemsLock;
  std::vector<Item> m_items;
  int m_hover = -1;
  int m_selected = -1;
  float m_scaleValue = 1.0f;
};

}  // namespace Tessel
