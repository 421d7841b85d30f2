// The drop-down of a combo box: a popup window titled "ComboWnd" holding one CComboBoxList
// (id 1000) over its whole client area, filled from the combo box that opens it.  A choice in
// the list goes to the combo box (its parent object) as OnMessage(0, 2, index, 0), then the
// popup closes; like every popup it also closes when it loses the activation.
#pragma once

#include <vector>

#include "tessel/controls/CComboBoxList.h"
#include "tessel/core/MPopupWnd.h"

namespace Tessel {

class CComboBoxWnd : public MPopupWnd {
 public:
  static constexpr unsigned kListId = 1000;
  static constexpr const wchar_t* kTitle = L"ComboWnd";

  CComboBoxWnd() = default;

  // What the list shows when the window is created next.
  void SetContent(std::vector<CComboBoxList::Item> items, int curSel, int itemHeight, const CComboBoxList::Look& look);
  void SetBackImage(const CString& file) { m_backImage = file; }
  CComboBoxList* GetList() { return m_list; }

  // Opens at rect (screen coordinates) for the owner window; false when it cannot be created.
  bool Open(HWND owner, CRect rect);
  bool IsOpen() const { return m_hWnd != nullptr; }

  void InitUI(CRect client) override;
  void UISize(CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  int PostNcDestroy() override;

 private:
  std::vector<CComboBoxList::Item> m_items;
  int m_curSel = -1;
  int m_itemHeight = CComboBoxList::kDefaultItemHeight;
  CComboBoxList::Look m_look;
  CString m_backImage;
  CComboBoxList* m_list = nullptr;
};

}  // namespace Tessel
