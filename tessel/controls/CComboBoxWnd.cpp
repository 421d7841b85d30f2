/*
 * Keeps the rows, selection, row height and look passed to SetContent, and builds a CComboBoxList
 * from them when the popup window is created. A click notification from the list becomes one
 * NOTIFY_CLICKED to the parent, sent after the window has closed. The list pointer is dropped when
 * the window is destroyed.
 */
#include "tessel/controls/CComboBoxWnd.h"

#include "platform/window/ShowCommand.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

void CComboBoxWnd::SetContent(std::vector<CComboBoxList::Item> items, int curSel, int itemHeight,
                              const CComboBoxList::Look& look) {
  m_items = std::move(items);
  m_curSel = curSel;
  m_itemHeight = itemHeight;
  m_look = look;
}

bool CComboBoxWnd::Open(HWND owner, CRect rect) {
  // An open popup is left where it is and counts as success.
  if (m_hWnd != nullptr) return true;
  if (Create(owner, kTitle, kPopupStyle, 0, rect) == nullptr) return false;
  ShowWindow(plat::SW_SHOWNORMAL);
  return true;
}

void CComboBoxWnd::InitUI(CRect client) {
  if (!m_backImage.empty() && m_paintManager.LoadBKImage(m_backImage)) {
    m_paintManager.SetBackMode(BACK_MODE_FRAME, 6);
  }
  CRect inner = client;
  inner.DeflateRect(1, 1);
  m_list = static_cast<CComboBoxList*>(CreateControl(L"CComboBoxList", kListId, inner, L"", 1, 1));
  if (m_list == nullptr) return;
  m_list->SetLook(m_look);
  m_list->SetItemHeight(m_itemHeight);
  for (const CComboBoxList::Item& item : m_items) m_list->AddItem(item);
  // The selection is set after the rows are added, since SetCurSel turns an index beyond the item
  // count into -1.
  m_list->SetCurSel(m_curSel);
  // Up, Down, Enter and Escape reach the list.
  m_paintManager.SetFocusControl(m_list);
}

void CComboBoxWnd::UISize(CRect client) {
  if (m_list == nullptr) return;
  CRect inner = client;
  inner.DeflateRect(1, 1);
  m_list->SetRect(inner);
}

long CComboBoxWnd::OnMessage(unsigned id, unsigned code, unsigned wParam, long) {
  if (id != kListId || code != NOTIFY_CLICKED) return 0;
  const int index = static_cast<int>(wParam);
  // Closed first: the combo box may refill itself while it handles the choice.
  CloseWindow();
  // Escape arrives as -1 and only closes the popup.
  if (index >= 0) SendMessageToParent(NOTIFY_CLICKED, wParam, 0);
  return 1;
}

int CComboBoxWnd::OnNcActivate(int active) {
  if (!active && m_hWnd != nullptr && m_onDeactivate) m_onDeactivate();
  return MPopupWnd::OnNcActivate(active);
}

int CComboBoxWnd::PostNcDestroy() {
  m_list = nullptr;
  return 0;
}

}  // namespace Tessel
