// The report-rate cards of the performance page: a row of selectable cards, each with a
// colour bar and a text, that stand for one key value each (the rate code).
//
// Notifications to the owner (lParam 0): 1 on a press on a card, 2 on a release over a card,
// both with the card's index in wParam.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "tessel/core/MPanel.h"

namespace Tessel {

class ReporteCtrl : public MPanel {
 public:
  struct Item {
    CString text;
    int keyValue = 0;
    COLORREF color = 0;
    CRect card;  // relative to the control's top-left corner, as last drawn
  };

  ReporteCtrl(MObject* parent, unsigned id, CRect rect, int visible);

  const wchar_t* GetClassNameW() override { return L"ReporteCtrl"; }

  int AddItem(CString text, int keyValue, int colour);
  int DeleteAllItems();
  void SetSelectItem(int index);
  int GetSelectItem() const { return m_selected; }
  // Selects the first item with that key value (the selection stays when none has it); redraws.
  void SetSelectItemValue(int keyValue);
  int GetItemKeyValue(int index);
  CString GetItemKeyName(int index);
  void SetItemText(int index, CString text);
  void SetScaleValue(float scale);
  int GetItemCount();
  int GetHoverItem() const { return m_hover; }
  // The item under a window point, -1 for none.
  int HitTest(CPoint pt);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 private:
  void Redraw();

  std::recursive_mutex m_itemsLock;
  std::vector<Item> m_items;
  std::atomic<int> m_hover{-1};
  std::atomic<int> m_selected{-1};
  int m_itemHeight = 27;
  float m_scaleValue = 1.0f;
  gfx::Color m_accent;
};

}  // namespace Tessel
