// A simple tab strip of text items side by side from the left, each as wide as AddItem says
// (an even share of the control when 0).  Each item may own a page, shown while it is selected.
// The selected item's text is in the accent colour over a 2-pixel accent line at the bottom.
// A click on an item that is not selected selects it and sends NOTIFY_CLICKED with its index
// in lParam; SetSelectItem selects without notifying.
#pragma once

#include <vector>

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CTabCtrl1 : public MControlFont {
 public:
  static constexpr std::uint32_t kSelectedColor = 0xFF49FFE6u;

  CTabCtrl1(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;

  // Returns the new index.
  int AddItem(CString text, int width, MControl* page);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // 1 when the index exists.
  int SetItemText(int index, const wchar_t* text);
  CString GetItemText(int index) const;
  // 0 for an index that does not exist.
  int SetSelectItem(int index);
  int GetSelectItem() const { return m_select; }
  CRect GetItemRect(int index) const;

 private:
  struct Item {
    CString text;
    int width = 0;
    MControl* page = nullptr;
    CRect rect;
  };
  void Layout();
  void Redraw();
  int ItemAt(CPoint pt) const;
  void Select(int index);

  std::vector<Item> m_items;
  int m_select = -1;
  int m_hover = -1;
};

}  // namespace Tessel
