// The picture of the mouse on the key assignment page with a callout for each button: a line
// from the button (anchor) to a label point and a label box with the button's assignment.  The
// label box is the control's skin image (2 frames: normal, selected) as a nine-grid.  Every
// coordinate is multiplied by the scale value.
//
// Notifications to the owner (lParam 0): 1 on a press inside the control with the index of the
// callout under the mouse in wParam (-1 when none, which also clears the selection); 2 on a
// release while a callout is selected, likewise.
#pragma once

#include <mutex>
#include <vector>

#include "tessel/core/MPanel.h"

namespace Tessel {

class MouseCtrl : public MPanel {
 public:
  struct Item {
    CString text;
    int keyValue = 0;
    int side = 0;  // 1: the label box lies to the right of the label point
    CPoint anchor;
    CPoint label;
    CRect box;  // relative to the control's top-left corner, as last drawn
  };

  MouseCtrl(MObject* parent, unsigned id, CRect rect, int visible);

  const wchar_t* GetClassNameW() override { return L"MouseCtrl"; }

  int AddItem(CString text, int keyValue, int side, CPoint anchor, CPoint label);
  void DeleteAllItems();
  void SetSelectItem(int index);
  int GetSelectItem() const { return m_selected; }
  int GetItemCount();
  void SetItemText(int index, CString text);
  CString GetItemText(int index);
  // The text of the first callout with that key value; always redraws.  Returns 1.
  int SetItemKeyDesc(int keyValue, CString text);
  int GetItemKeyValue(int index);
  void SetScaleValue(float scale);
  int GetHoverItem() const { return m_hover; }
  // The label box of a callout in window coordinates.
  CRect GetItemRect(int index);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 private:
  CRect BoxOf(const Item& item) const;
  int HitTest(CPoint pt);
  void Redraw();

  std::recursive_mutex m_itemsLock;
  std::vector<Item> m_items;
  int m_hover = -1;
  int m_selected = -1;
  float m_scaleValue = 1.0f;
};

}  // namespace Tessel
