// The colour wheel: hue by the angle around the centre (0 to the right, counter-clockwise),
// saturation by the distance from the centre (0 at the centre, 200 at the rim), lightness 100.
// A wheel image (SetImage) is drawn instead of the computed wheel when one is set; the colours
// are the computed ones either way.  Pressing or dragging moves the thumb and notifies 27.
#pragma once

#include <memory>

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CirclePalette : public MControlFont {
 public:
  CirclePalette(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  // COLORREF.
  void SetSelectColor(COLORREF color);
  COLORREF GetSelectColor() const { return m_selectColor; }
  // Moves the thumb to the point (window coordinates), onto the rim when it lies outside, and
  // takes the colour there.  1 when the point was inside the wheel, 0 when it was moved onto
  // the rim.  No notification.
  int MoveThumbPos(CPoint pt);
  // The distance of the point from the wheel's centre, in whole pixels.
  int GetDistanse(CPoint pt) const;
  CPoint GetThumbPos() const { return m_thumb; }
  CPoint GetCentre() const;
  int GetRadius() const;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  // The colour of the wheel at an offset from the centre on a wheel of that radius.
  static COLORREF ColorAt(int dx, int dy, int radius);

 private:
  COLORREF m_selectColor = 0xFFFFFF;
  CPoint m_thumb;
  int m_dragging = 0;
  std::unique_ptr<gfx::Bitmap> m_wheel;
};

}  // namespace Tessel
