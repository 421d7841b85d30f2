// The row of DPI stage cards of the performance page.  Each card shows its stage label in a
// band of the stage's indicator colour and its DPI value below; a press on the value opens an
// in-place number editor (a ValueEditWnd2 window) over it.
//
// Notifications to the owner (lParam 0, wParam 0): 9 on a release over a card's top 40 pixels
// (the colour band), 2 on a release below it, 30 when the editor opens, 26 for each change of
// its text, 29 when it closes (before the typed value is taken over; an owner that sets the
// stage's value while handling 29 keeps its value).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "tessel/controls/ValueEditWnd2.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

class DPIControl : public MPanel, public ValueEditWnd2::Listener {
 public:
  struct Stage {
    int dpi = 0;
    COLORREF color = 0;
    CRect card;    // relative to the control's top-left corner, as last drawn
    CRect editor;  // likewise
  };

  static constexpr int kCardWidth = 110;
  static constexpr int kCardPitch = 130;
  static constexpr int kBandHeight = 40;  // the press zone of the colour band

  DPIControl(MObject* parent, unsigned id, CRect rect, int visible);
  ~DPIControl() override;

  const wchar_t* GetClassNameW() override { return L"DPIControl"; }

  int AddItem(int dpi, int colour);
  void ClearList();
  void SetDPIValue(int index, int dpi);
  void SetDPIColorValue(int index, int colour);
  // 50 for a negative index, 26000 past the end.
  int GetDPIValue(int index);
  int GetDPIColorValue(int index);
  void SetSelectItem(int index);
  int GetSelectItem() const { return m_selected; }
  int GetColorItem() const { return m_colorStage; }
  int GetItemCount();
  int GetHoverItem() const { return m_hover; }

  void ShowEdit();
  void HideEdit();
  CString GetEditText();
  void SetEditText(const wchar_t* text);
  COLORREF GetEditBKColor() const { return 0xFFFFFF; }
  COLORREF GetEditTextColor() const { return 0xFFFFFF; }
  HFONT GetDefaultFont();
  void SetEditWindow(ValueEditWnd2* edit);
  ValueEditWnd2* GetEditWindow() const { return m_edit; }
  CString GetTitleEx() { return GetEditText(); }
  // The stage under a window point (-1 for none) and its zone (0 band, 1 below).
  int HitTest(CPoint pt, int* zone);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlSetCursor(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int SetControlFocus(int focus) override;

 private:
  void OnValueEditChange(ValueEditWnd2* edit) override;
  void OnValueEditDone(ValueEditWnd2* edit, bool commit) override;
  void Redraw();

  std::recursive_mutex m_stagesLock;
  std::vector<Stage> m_stages;
  // Selection and hover are also set from the device worker (a stage chosen on the mouse).
  std::atomic<int> m_hover{-1};
  std::atomic<int> m_hoverZone{-1};
  std::atomic<int> m_selected{0};
  std::atomic<int> m_colorStage{-1};
  int m_cardWidth = kCardWidth;
  ValueEditWnd2* m_edit = nullptr;
  std::unique_ptr<ValueEditWnd2> m_ownEdit;
  HFONT m_editFont = nullptr;
  CString m_editText;
  COLORREF m_accent = 0;
  unsigned m_writes = 0;  // changes of the stage list (values, adds, clears)
};

}  // namespace Tessel
