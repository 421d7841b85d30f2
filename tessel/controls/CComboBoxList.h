// The list inside a combo box's drop-down: rows drawn in code (hovered row tinted, selected row's
// text in the accent colour), an optional icon per row, a vertical scroll bar when the rows do
// not fit.  Releasing the left button over the row that was pressed sends 2 with the row in
// wParam; Up and Down move the highlight, Enter chooses it (2), Escape sends 2 with wParam -1
// (nothing chosen).
#pragma once

#include <mutex>
#include <vector>

#include "tessel/core/MPanel.h"

namespace Tessel {

class CComboBoxList : public MPanel {
 public:
  static constexpr int kDefaultItemHeight = 30;

  struct Item {
    CString text;
    long data = 0;
    gfx::Image* icon = nullptr;  // from the window's image cache, not owned
    gfx::Color color{0};         // 0 = the list's text colour
  };

  // Font and colours the list takes from its combo box.
  struct Look {
    CString fontName;
    int fontSize = 14;
    gfx::FontStyle fontStyle = gfx::FontStyleRegular;
    unsigned hAlign = 0;
    gfx::Color normal{0xFFB8D3EFu};
    gfx::Color hover{0xFFFFFFFFu};
    gfx::Color selected{0xFF49FFE6u};
  };

  CComboBoxList(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  int AddItem(const Item& item);
  void DeleteAllItems();
  int GetItemCount();
  Item GetItem(int index);
  // -1 or a row; also scrolls the row into view.
  void SetCurSel(int index);
  int GetCurSel() const { return m_curSel; }
  int GetHoverItem() const { return m_hoverItem; }
  void SetItemHeight(int height);
  int GetItemHeight() const { return m_itemHeight; }
  // Text colours of rows: normal, hovered and selected.
  void SetTextColors(gfx::Color normal, gfx::Color hover, gfx::Color selected);
  void SetLook(const Look& look);
  // The row as drawn now (window coordinates), empty out of range.
  CRect GetItemRect(int index);

  // ---- MControl ----
  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;

 private:
  int HitRow(CPoint pt);
  void Redraw();
  void ScrollIntoView(int index);

  std::recursive_mutex m_itemsLock;
  std::vector<Item> m_items;
  int m_itemHeight = kDefaultItemHeight;
  int m_curSel = -1;
  int m_hoverItem = -1;
  int m_pressedItem = -1;
  gfx::Color m_hoverColor{0xFFFFFFFFu};
  gfx::Color m_selectColor{0xFF49FFE6u};
};

}  // namespace Tessel
