// An on/off switch drawn from two strips (off and on), each with the frames normal and hover.
// A click toggles it and sends NOTIFY_CLICKED with the new state in lParam; SetCheck changes
// it without notifying.  A disabled switch draws its normal frame half transparent.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CSwitchButton : public MControlFont {
 public:
  CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  using MControlFont::SetImage;
  // Both strips from the skin folder; 1 when both load (otherwise nothing changes).
  int SetImage(const wchar_t* offFile, const wchar_t* onFile, int frameCount);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  int GetCheck() const { return m_check; }
  void SetCheck(int check);
  int IsHover() const { return m_hover; }

 private:
  void DrawSlot(HDC& dc, gfx::Image* image, int frame, int slotX, bool faded);

  gfx::Image* m_onImage = nullptr;
  int m_onFrameWidth = 0;
  int m_onFrameHeight = 0;
  int m_check = 0;
  int m_hover = 0;
  int m_pressed = 0;
};

}  // namespace Tessel
