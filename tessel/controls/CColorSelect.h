// A row of selectable colours, each a square as high as the control with 8 pixels between.  A
// click on a colour selects it and notifies 27, also when it was already selected; so does
// SetSelItemColor.  SetColorIndex and SetSelectColor select without notifying.
#pragma once

#include <vector>

#include "tessel/core/MPanel.h"

namespace Tessel {

class CColorSelect : public MPanel {
 public:
  static constexpr int kGap = 8;

  CColorSelect(MObject* parent, unsigned id, CRect rect, int visible);

  COLORREF GetSelectColor() const { return m_selectColor; }
  // Selects the first item of that colour (none when no item has it); no notification.
  void SetSelectColor(COLORREF color);
  // Selects an item (-1 = none); no notification.  Out of range: nothing.
  void SetColorIndex(int index);
  int GetColorIndex() const { return m_index; }
  // Selects an item and notifies 27; 0 (and nothing) out of range.
  int SetSelItemColor(int index);
  // The colours, left to right (the six DPI stage colours at first).
  void SetColors(const std::vector<COLORREF>& colors);
  const std::vector<COLORREF>& GetColors() const { return m_colors; }
  CRect GetItemRect(int index) const;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlSetCursor(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  // The second press of a double click is a press too: two picks.
  int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;

 private:
  int HitItem(CPoint pt) const;
  void Redraw();

  std::vector<COLORREF> m_colors;
  int m_index = -1;
  COLORREF m_selectColor = 0;
  int m_pressed = -1;
};

}  // namespace Tessel
