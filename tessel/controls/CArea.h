// A plain rectangle filled with a colour whose transparency fades from one percentage at the top
// to another at the bottom (0 = opaque, 100 = invisible; 80 and 80 in white by default), with an
// optional 1-pixel frame (0xFE050505 by default).
#pragma once

#include "platform/gfx/Gdiplus.h"
#include "tessel/core/MControl.h"

namespace Tessel {

class CArea : public MControl {
 public:
  static constexpr std::uint32_t kDefaultFrameColor = 0xFE050505u;

  CArea(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;

  // Percentages are clamped to 0 ... 100; color is 0x00BBGGRR.
  void SetTransparent(int fromPercent, int toPercent, COLORREF color);
  // The width argument is the frame's thickness in pixels (1 when 0 or less).
  void SetFrame(int show, gfx::Color frameColor, int width = 1);
  COLORREF GetColor() const { return m_color; }
  int GetFromPercent() const { return m_from; }
  int GetToPercent() const { return m_to; }

 private:
  int m_from = 80;
  int m_to = 80;
  COLORREF m_color = 0xFFFFFF;
  int m_frame = 0;
  int m_frameWidth = 1;
  gfx::Color m_frameColor{kDefaultFrameColor};
};

}  // namespace Tessel
