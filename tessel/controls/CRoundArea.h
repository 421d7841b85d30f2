// A filled rounded rectangle (separators, dividers, panels drawn in code).  The corner radius
// is at most half the shorter side, so a 1-pixel separator is a plain line.
#pragma once

#include "platform/gfx/Gdiplus.h"
#include "tessel/core/MControl.h"

namespace Tessel {

class CRoundArea : public MControl {
 public:
  static constexpr std::uint32_t kDefaultColor = 0xFF828282u;

  CRoundArea(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;

  void SetColor(gfx::Color color);
  gfx::Color GetColor() const { return m_color; }
  void SetRadius(int radius);
  int GetRadius() const { return m_radius; }

 private:
  gfx::Color m_color{kDefaultColor};
  int m_radius = 4;
};

}  // namespace Tessel
