// A colour swatch that can be checked within a group (the group rules of CRadioButton, class
// name "ColorButton").  It is filled with its colour; hover draws a light 1-pixel frame, the
// checked swatch a 2-pixel frame in the accent colour.  It sends NOTIFY_PRESSED when pressed and
// NOTIFY_CLICKED on a click, which also checks it and unchecks the rest of its group.
#pragma once

#include "tessel/controls/CRadioButton.h"

namespace Tessel {

class CColorButton : public CRadioButton {
 public:
  static constexpr std::uint32_t kCheckedFrame = 0xFF49FFE6u;
  static constexpr std::uint32_t kHoverFrame = 0xFFC8C8C8u;

  CColorButton(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  const wchar_t* GetClassNameW() override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  // The swatch colour (0x00BBGGRR).
  void SetColor(COLORREF color);
  COLORREF GetColor() const { return m_color; }

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;

  COLORREF m_color = 0;
};

}  // namespace Tessel
