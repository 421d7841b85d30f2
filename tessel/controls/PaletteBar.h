// The hue bar of the lighting page: the hues from red through the spectrum back to red along
// the bar, 5 pixels of margin at either end, and a thumb at the current hue position (pixels
// from the bar's start, 0 ... width - 10).  The colour of a position is PaletteHSLToRGB.
// Pressing or dragging moves the thumb (8 with the position while it moves); the release sends 2.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class PaletteBar : public MControlFont {
 public:
  static constexpr int kMargin = 5;

  PaletteBar(MObject* parent, unsigned id, CRect rect, int visible);

  // The colour at the current hue position with the saturation (0-200) at lightness 0.5, as a
  // COLORREF with 0xFF000000 set.  Hue = position × 360 / (width - 10) (integer division), 0 on a
  // bar too narrow to have positions.
  plat::DWORD PaletteHSLToRGB(int saturation);
  int GetCurrentHue() const { return m_huePos; }
  // Moves the thumb (clamped into the bar); no notification.
  void SetCurrentHue(int position);
  // The colour at the thumb at full saturation (COLORREF).
  COLORREF GetSelectColor() const { return m_selectColor; }
  // Moves the thumb to the colour's hue.
  void SetSelectColor(COLORREF color);

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 private:
  int Span() const { return m_rect.Width() - 2 * kMargin; }
  int HueAt(int position) const;
  void MoveTo(CPoint pt);

  int m_huePos = 0;
  COLORREF m_selectColor = 0x0000FF;
  int m_dragging = 0;
};

}  // namespace Tessel
