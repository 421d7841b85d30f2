// A drop-down list: a field showing the selected item (its icon and text) on the skin strip of
// 4 (normal, hover, pressed or open, disabled; drawn as a nine-grid with margins 6, 6, 26, 6 so
// the drop button at the right keeps its size), and a popup (CComboBoxWnd) holding the items in
// a CComboBoxList below the field — above it when the work area has no room below.
//
// A click on the field opens the popup (a click while it is open closes it).  Choosing an item
// there selects it and sends 2 with the new index in wParam.  The selection set by the program
// (SetCurSel, SelectData) sends nothing.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "tessel/controls/CComboBoxList.h"
#include "tessel/controls/CComboBoxWnd.h"
#include "tessel/core/MControlFont.h"

namespace Tessel {

class MComboBox : public MControlFont {
 public:
  static constexpr int kDefaultShowCount = 8;

  MComboBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
  ~MComboBox() override;

  // Appends an item; the icon is a skin image (loaded when the file exists), colour 0 = the
  // list's text colour.  Returns the new index.
  int AddItem(const wchar_t* text, long data = 0, const wchar_t* icon = nullptr, gfx::Color color = gfx::Color(0));
  // Removes every item; the selection becomes -1; an open popup closes.
  void DelAllItems();
  int GetItemCount();
  // 1 when the item exists; redraws when it is the selected one.
  int SetItemText(int index, const wchar_t* text);
  CString GetItemText(int index);
  long GetItemData(int index);
  // -1 clears the selection; an index out of range is refused.  Returns the selection.
  int SetCurSel(int index);
  int GetCurSel();
  // The selected item's data, 0 when none.
  long GetCurData();
  // Selects the first item with that data; the selection is unchanged when none has it.
  // Returns the index selected, -1 when none has it.
  int SelectData(long data);
  // The popup's background (nine-grid corner 6); without one the window's colours.
  void SetBackImage(const wchar_t* file);
  // Text colours of the popup's rows: normal, hovered, selected.
  void SetTextColorEx(gfx::Color normal, gfx::Color hover, gfx::Color selected);
  void SetItemHeight(int height);
  int GetItemHeight() const { return m_itemHeight; }
  // Rows the popup shows before it scrolls.
  void SetShowCount(int count);

  void ShowDropDown();
  void CloseDropDown();
  int IsDropped() const { return m_popup != nullptr && m_popup->IsOpen() ? 1 : 0; }
  CComboBoxWnd* GetPopup() { return m_popup.get(); }
  // 0 normal, 1 hover, 2 pressed or open, 3 disabled.
  int GetState() const;

  // ---- MControl ----
  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
  // The popup's choice: code 2 with the index in wParam.
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;
  void SetControlRect(CRect rect) override;

 protected:
  // The popup chose index: select it and tell the owner.
  virtual void OnChoose(int index);
  void Redraw();

  std::recursive_mutex m_itemsLock;
  std::vector<CComboBoxList::Item> m_items;
  int m_curSel = -1;
  int m_hover = 0;
  int m_pressed = 0;
  int m_itemHeight = CComboBoxList::kDefaultItemHeight;
  int m_showCount = kDefaultShowCount;
  CString m_backImage;
  CComboBoxList::Look m_look;
  std::unique_ptr<CComboBoxWnd> m_popup;
};

}  // namespace Tessel
