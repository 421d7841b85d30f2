// A grid of preset colours.  A click on a cell picks its colour and notifies 27, also when the
// cell was already picked; SetSelItemColor picks from code the same way.  The picked cell
// carries the thumb image (or a ring in the accent colour); below the grid the picked colour is
// written as #RRGGBB in the text colour when there is room.
#pragma once

#include <memory>
#include <vector>

#include "tessel/core/MPanel.h"

namespace Tessel {

class CColorPalette : public MPanel {
 public:
  static constexpr int kCell = 24;
  static constexpr int kGap = 6;

  CColorPalette(MObject* parent, unsigned id, CRect rect, int visible);

  // COLORREF of the picked colour (the last one set when no cell holds it).
  COLORREF GetSelectColor() const { return m_selectColor; }
  // Marks the cell of that colour (none when no cell has it); no notification.
  void SetSelectColor(COLORREF color);
  // Picks cell index and notifies 27; 0 (and nothing) for an index out of range.
  int SetSelItemColor(int index);
  int GetSelectIndex() const { return m_selectIndex; }
  // The presets, row by row (16 colours at first).
  void SetColors(const std::vector<COLORREF>& colors);
  const std::vector<COLORREF>& GetColors() const { return m_colors; }
  int SetThumbImage(const wchar_t* file);
  // Redraws from scratch; the argument is passed on as UpdateControl's markOverlaps.
  void UpdateControlEx(int markOverlaps);
  void SetTextColor(gfx::Color color) override;
  // The cell of an index (window coordinates); empty out of range.
  CRect GetCellRect(int index) const;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlSetCursor(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  // The second press of a double click is a press too: two picks.
  int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;

 private:
  int Columns() const;
  int HitCell(CPoint pt) const;

  std::vector<COLORREF> m_colors;
  int m_selectIndex = -1;
  COLORREF m_selectColor = 0;
  std::unique_ptr<gfx::Image> m_thumb;
  int m_pressed = -1;
};

}  // namespace Tessel
