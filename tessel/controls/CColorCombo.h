// A combo field that shows a colour: the skin strip's frame for the visual state (normal,
// hover, pressed, disabled) as a nine-grid, with the area colour as a swatch inside, 4 pixels
// in from the left and leaving the drop button at the right.  It reacts as a button: 1 when
// pressed, 2 on a release inside after a press; the owner opens what it lists.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CColorCombo : public MControlFont {
 public:
  enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };
  static constexpr int kCorner = 6;
  static constexpr int kButtonWidth = 26;

  CColorCombo(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);

  void SetAreaColor(gfx::Color color);
  gfx::Color GetAreaColor() const { return m_areaColor; }
  int GetState() const { return m_state; }
  CRect GetAreaRect() const;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 private:
  void SetState(int state);

  gfx::Color m_areaColor{0xFFFFFFFFu};
  int m_state = kNormal;
};

}  // namespace Tessel
