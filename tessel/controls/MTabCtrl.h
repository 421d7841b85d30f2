// A tab strip.  Each item has an id, a text, an optional icon strip and an optional page control
// that is shown while the item is selected (and hidden otherwise).  The item background is the
// control's skin strip (normal, hover, selected, disabled), the icon strip has the same four
// frames; the icon sits 20 pixels from the item's left edge and the text 10 pixels after it.
//
// Geometry: the items fill the item area — the control's rect limited by the paddings, which
// are offsets from the control's left/top edge where the area starts and ends
// (SetLeftRightPading(0, 190) spans x 0 to 190).  Items follow each other at the cell pitch
// (SetTabCtrlWidth/SetTabCtrlHeight, by default the item size), downwards when the strip is
// vertical (by default when the control is taller than wide), else to the right; each item is
// drawn at its item size (the selected size for the selected item), centred in its cell.
// Items that are hidden take no cell.
//
// Selecting an item, by a press on it or with SetSelectItem, sends NOTIFY_PRESSED with the new
// index in wParam; selecting the item that is selected already sends nothing.  An item may
// carry an extra button (SetItemButton: a strip of normal, hover frames, drawn 10 pixels from the
// item's right edge, vertically centred); a press on it sends NOTIFY_SECONDARY with the item's
// index in wParam and leaves the selection alone.
#pragma once

#include <memory>
#include <vector>

#include "tessel/core/MControlFont.h"

namespace Tessel {

class MTabCtrl : public MControlFont {
 public:
  MTabCtrl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
  ~MTabCtrl() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  // Appends an item; icon is a strip of iconFrames frames in the skin folder (null or empty for
  // none).  Returns the new index.
  int InsertItem(unsigned itemId, const wchar_t* text, const wchar_t* icon, MControl* page, int iconFrames = 4,
                 int visible = 1);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // The id of the item at index; -1 when there is none.
  int GetItemID(int index) const;
  // The index of the item with that id; -1 when there is none.
  int FindItem(unsigned itemId) const;
  // 1 when the index exists.
  int SetItemText(int index, const wchar_t* text);
  CString GetItemText(int index) const;
  // A hidden item is not drawn and takes no cell; when the selected item is hidden the
  // selection stays (its page too) until another item is chosen.  1 when the index exists.
  int SetItemVisible(int index, int visible);
  int IsItemVisible(int index) const;
  MControl* GetItemPage(int index) const;
  // The item's extra button from the skin folder; null or empty removes it.  1 when the index
  // exists and the image loads (or is removed).
  int SetItemButton(int index, const wchar_t* file, int frameCount = 2);
  // The extra button's rectangle in window coordinates; empty when the item has none.
  CRect GetItemButtonRect(int index) const;
  // Selects a visible item: its page shown, the pages of the others hidden, NOTIFY_PRESSED sent
  // when the selection changed.  0 for an index that does not exist or is hidden.
  int SetSelectItem(int index);
  int GetSelectItem() const { return m_select; }
  int GetHoverItem() const { return m_hover; }
  // The item's rectangle in window coordinates; empty for a hidden or missing item.
  CRect GetItemRect(int index) const;

  void SetItemWidth(int normal, int selected, int fixed = 1);
  void SetItemHeight(int normal, int selected, int fixed = 1);
  void SetTopBottomPading(int top, int bottom);
  void SetLeftRightPading(int left, int right);
  void SetTabCtrlHeight(int height);
  void SetTabCtrlWidth(int width);
  // 1 vertical, 0 horizontal, -1 by the control's shape (the default).
  void SetVertical(int vertical);

 private:
  struct Item {
    unsigned id = 0;
    CString text;
    std::unique_ptr<gfx::Image> icon;
    int iconWidth = 0;
    int iconHeight = 0;
    int iconFrames = 4;
    MControl* page = nullptr;
    int visible = 1;
    std::unique_ptr<gfx::Image> button;
    int buttonWidth = 0;
    int buttonHeight = 0;
    int buttonFrames = 2;
    CRect rect;
  };

  void Layout();
  void Redraw();
  int ItemAt(CPoint pt) const;
  bool IsVertical() const;
  void ShowPages();

  std::vector<Item> m_items;
  int m_select = -1;
  int m_hover = -1;
  int m_hoverButton = -1;
  int m_itemWidth = 0;
  int m_itemSelWidth = 0;
  int m_itemHeight = 0;
  int m_itemSelHeight = 0;
  int m_padLeft = -1;
  int m_padRight = -1;
  int m_padTop = -1;
  int m_padBottom = -1;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
  int m_vertical = -1;
};

}  // namespace Tessel
