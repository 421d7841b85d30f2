// The list of key function categories of the key assignment page: one row per category with
// its icon (a strip of two frames: normal, selected) and its text.  KeyFuncValue, the list of
// the chosen category's values, shares its behaviour with rows of its own.
//
// A press selects the row under the mouse (no notification); a release over a row sends 2 with
// wParam 0 and the selected index in lParam.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/Image.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

class KeyFuncType : public MPanel {
 public:
  struct Item {
    CString text;
    int data = 0;
    CString iconFile;
    std::unique_ptr<gfx::Image> icon;  // loaded only when the file exists
    int iconWidth = 0;                 // one frame
    int iconHeight = 0;
    CRect row;  // relative to the control's top-left corner, as last drawn
  };

  KeyFuncType(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
  ~KeyFuncType() override;

  const wchar_t* GetClassNameW() override { return L"KeyFuncType"; }

  // iconFile is relative to the skin folder (or absolute); a missing file leaves the row without
  // an icon.  Returns the index.
  int AddItem(CString text, int data, CString iconFile);
  void ClearList();
  // Selects the first row with that data (the selection stays when none has it); redraws.
  void SetCurData(int data);
  int GetCurData();
  int GetItemData(int index);
  void SetSelectItem(int index);
  int GetSelectItem() const { return m_selected; }
  int SetItemText(int index, CString text);
  CString GetItemText(int index);
  int GetItemCount();
  int GetHoverItem() const { return m_hover; }
  int GetRowHeight() const { return m_rowHeight; }

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlSetCursor(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 protected:
  KeyFuncType(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int rowHeight, bool loadIcons);
  // One row at rect (memory-surface coordinates); highlighted when selected or hovered.
  virtual void DrawRow(gfx::Graphics& g, const Item& item, const CRect& rect, bool highlighted);
  // The row's text from indent pixels right of rect's left edge to its right edge, vertically
  // centred; the select colour when highlighted, white otherwise.
  void DrawRowText(gfx::Graphics& g, const Item& item, const CRect& rect, bool highlighted, int indent);
  int HitTest(CPoint pt);
  void Redraw();

  std::recursive_mutex m_itemsLock;
  std::vector<Item> m_items;
  int m_hover = -1;
  int m_selected = -1;
  int m_rowHeight = 40;
  bool m_loadIcons = true;
};

}  // namespace Tessel
